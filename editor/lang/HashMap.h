// The chained string hash map of the language texts: a fixed number of buckets, new nodes at
// the head of their chain (a later insert of a key shadows the earlier one), no removal.
#pragma once
#include <cstdint>
#include <string>

// Each byte taken as a signed 8-bit value: h = c ^ (h << 7) in 32 bits, masked once at the end.
struct StringHash {
  uint32_t operator()(const std::string& key) const {
    uint32_t h = 0;
    for (char ch : key)
      h = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(ch))) ^ (h << 7);
    return h & 0x7fffffffu;
  }
};

// The same over 16-bit code units, each taken unsigned.
struct U16StringHash {
  uint32_t operator()(const std::u16string& key) const {
    uint32_t h = 0;
    for (char16_t ch : key) h = static_cast<uint32_t>(ch) ^ (h << 7);
    return h & 0x7fffffffu;
  }
};

template <class Key>
struct EqualKey {
  bool operator()(const Key& a, const Key& b) const { return a.compare(b) == 0; }
};

template <class Key, class Text, class HashFunc, class Equal = EqualKey<Key>>
class HashMap {
 public:
  explicit HashMap(uint32_t bucketCount) : count_(bucketCount ? bucketCount : 1) {
    buckets_ = new HashNode*[count_]();
  }
  ~HashMap() {
    for (uint32_t i = 0; i < count_; ++i) {
      HashNode* n = buckets_[i];
      while (n) {
        HashNode* next = n->next;
        delete n;
        n = next;
      }
    }
    delete[] buckets_;
  }
  HashMap(const HashMap&) = delete;
  HashMap& operator=(const HashMap&) = delete;

  // Always true; never replaces an existing node of the same key.
  bool insert(const Key& key, const Text& text) {
    uint32_t b = Bucket(key);
    buckets_[b] = new HashNode{key, text, buckets_[b]};
    return true;
  }

  // The text of the newest node of the key, or the map's empty text.
  const Text& find(const Key& key) const {
    Equal eq;
    for (const HashNode* n = buckets_[Bucket(key)]; n; n = n->next)
      if (eq(n->key, key)) return n->text;
    return empty_;
  }

  // The text of the newest node of the key, or null when the key has no node.
  const Text* lookup(const Key& key) const {
    Equal eq;
    for (const HashNode* n = buckets_[Bucket(key)]; n; n = n->next)
      if (eq(n->key, key)) return &n->text;
    return nullptr;
  }

  uint32_t BucketCount() const { return count_; }
  uint32_t Bucket(const Key& key) const { return HashFunc()(key) % count_; }

 private:
  struct HashNode {
    Key key;
    Text text;
    HashNode* next;
  };
  HashNode** buckets_;
  uint32_t count_;
  const Text empty_{};
};
