/*
 * Every operation works through the caller's head pointer, and the head's count stands for the
 * length of the list. A change of length therefore rewrites the count in the nodes, which makes
 * adding and removing linear in time while ListCount reads one field. New nodes are linked in only
 * after their allocation succeeds, so a failed one leaves the list as it was. The void operations
 * do not report that failure.
 */
#include "shared/core/GenericList.h"

#include <cstdlib>

namespace {

ListNode* NewNode(int count, void* data, ListNode* next) {
  auto* n = static_cast<ListNode*>(std::malloc(sizeof(ListNode)));
  if (!n) return nullptr;
  n->count = count;
  n->data = data;
  n->next = next;
  return n;
}

}  // namespace

void ListRenumber(ListNode* node, int value) {
  for (; node; node = node->next) node->count = value;
}

void ListAppend(GenericList* list, void* data) {
  if (!*list) {
    *list = NewNode(1, data, nullptr);
    return;
  }
  int count = (*list)->count + 1;
  ListNode* tail = *list;
  while (tail->next) tail = tail->next;
  ListNode* n = NewNode(count, data, nullptr);
  if (!n) return;
  tail->next = n;
  ListRenumber(*list, count);
}

bool ListAppendAll(GenericList* list, void* const* items, int count) {
  if (count <= 0) return true;
  // The new nodes get the final count at once: 2 items added to a list of 3 are all made with 5.
  const int total = ListCount(*list) + count;
  ListNode* first = nullptr;
  // Points at the pointer to fill next, first the local head and then each node's next, so the
  // first node needs no case of its own.
  ListNode** link = &first;
  for (int i = 0; i < count; ++i) {
    ListNode* n = NewNode(total, items[i], nullptr);
    if (!n) {
      // The chain is not joined to the list yet, so freeing it undoes everything; the items stay
      // with the caller.
      ListFreeNodes(&first);
      return false;
    }
    *link = n;
    link = &n->next;
  }
  if (!*list) {
    *list = first;
    return true;
  }
  ListNode* tail = *list;
  while (tail->next) tail = tail->next;
  tail->next = first;
  ListRenumber(*list, total);
  return true;
}

void ListPushFront(GenericList* list, void* data) {
  if (!*list) {
    ListAppend(list, data);
    return;
  }
  ListNode* n = NewNode((*list)->count + 1, data, *list);
  if (!n) return;
  *list = n;
  ListRenumber(n, n->count);
}

void* ListGet(GenericList list, int position) {
  // A negative position passes this test and skips the loop, which gives the first element. A null
  // result can also be a stored null.
  if (!list || position >= list->count) return nullptr;
  ListNode* n = list;
  for (int i = 0; i < position && n; ++i) n = n->next;
  return n ? n->data : nullptr;
}

void* ListPopFront(GenericList* list) {
  ListNode* head = *list;
  if (!head) return nullptr;
  void* data = head->data;
  *list = head->next;
  // Must come before the free, since the new count is read from the old head; on a list that
  // became empty it does nothing.
  ListRenumber(*list, head->count - 1);
  std::free(head);
  return data;
}

void* ListPopBack(GenericList* list) {
  ListNode* head = *list;
  if (!head) return nullptr;
  if (!head->next) {
    void* data = head->data;
    std::free(head);
    *list = nullptr;
    return data;
  }
  // Stops at the last node but one; the single-node case above guarantees that head->next exists.
  ListNode* prev = head;
  while (prev->next->next) prev = prev->next;
  ListNode* tail = prev->next;
  void* data = tail->data;
  prev->next = nullptr;
  std::free(tail);
  ListRenumber(head, head->count - 1);
  return data;
}

// Unlinks the first node holding this pointer and returns, so later duplicates stay. The element
// itself is not freed.
void ListRemove(GenericList* list, void* data) {
  ListNode* prev = nullptr;
  for (ListNode* n = *list; n; prev = n, n = n->next) {
    if (n->data != data) continue;
    int count = n->count - 1;
    if (prev) prev->next = n->next;
    else *list = n->next;
    std::free(n);
    ListRenumber(*list, count);
    return;
  }
}

// Exchanges the data pointers and leaves the nodes in place, so the head and the counts need no
// update.
void ListSwap(GenericList list, int i, int j) {
  if (!list || i >= list->count || j >= list->count) return;
  ListNode* a = list;
  for (int k = 0; k < i; ++k) a = a->next;
  ListNode* b = list;
  for (int k = 0; k < j; ++k) b = b->next;
  void* t = a->data;
  a->data = b->data;
  b->data = t;
}

int ListInsertAt(GenericList* list, int position, void* data) {
  // An empty list takes the element whatever the position is.
  if (!*list) {
    *list = NewNode(1, data, nullptr);
    return *list ? 1 : -1;
  }
  int count = (*list)->count;
  if (position > count) return -1;
  // Position 0 or 1 (or below): after the head, so the head never changes; else after position - 1.
  ListNode* after = *list;
  // With A, B, C, position 2 steps once to B and gives A, B, X, C; position 3 steps to C and
  // appends.
  for (int k = 0; k < position - 1; ++k) after = after->next;
  ListNode* n = NewNode(count + 1, data, after->next);
  if (!n) return -1;
  after->next = n;
  ListRenumber(*list, count + 1);
  return 1;
}

// An element that is not found gives the length of the list, so 3 for a list of 3; compare with
// ListCount rather than with -1.
int ListIndexOf(GenericList list, void* data) {
  int i = 0;
  for (ListNode* n = list; n; n = n->next, ++i)
    if (n->data == data) return i;
  return i;
}

int ListCount(GenericList list) { return list ? list->count : 0; }

void ListFreeAll(GenericList* list) {
  ListNode* n = *list;
  while (n) {
    ListNode* next = n->next;
    // Elements must come from malloc and appear once in the list, or the same block would be freed
    // twice.
    std::free(n->data);
    std::free(n);
    n = next;
  }
  *list = nullptr;
}

void ListFreeNodes(GenericList* list) {
  ListNode* n = *list;
  while (n) {
    ListNode* next = n->next;
    std::free(n);
    n = next;
  }
  *list = nullptr;
}

void ListCreateObject(ListOperationTable** table) {
  auto* t = static_cast<ListOperationTable*>(std::malloc(sizeof(ListOperationTable)));
  if (!t) {
    *table = nullptr;
    return;
  }
  t->count = 0;
  t->PushFront = ListPushFront;
  t->PopFront = ListPopFront;
  t->Append = ListAppend;
  t->PopBack = ListPopBack;
  t->FreeAll = ListFreeAll;
  t->FreeNodes = ListFreeNodes;
  t->Get = ListGet;
  t->InsertAt = ListInsertAt;
  t->IndexOf = ListIndexOf;
  t->Count = ListCount;
  *table = t;
}
