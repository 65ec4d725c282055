/*
 * Pins down a linked list whose handle is just a pointer to its head node, null when empty, so
 * calls that may change the head take its address. Nodes carry the total count, which an insertion
 * or removal therefore has to renew throughout the list; ExpectCounts checks this after changes.
 * Freeing comes in two kinds: nodes alone, or nodes with their elements.
 */
#include "shared/core/GenericList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Elements are compared by address, not value. These are not heap memory, so lists holding them
// end with ListFreeNodes, never ListFreeAll.
int a = 1, b = 2, c = 3, d = 4;

// Follows the links directly, so the order checks do not depend on ListGet.
std::vector<void*> Items(GenericList l) {
  std::vector<void*> v;
  for (ListNode* n = l; n; n = n->next) v.push_back(n->data);
  return v;
}

// Every node holds the number of nodes.
void ExpectCounts(GenericList l) {
  int nodes = 0;
  for (ListNode* n = l; n; n = n->next) ++nodes;
  for (ListNode* n = l; n; n = n->next) EXPECT_EQ(n->count, nodes);
  EXPECT_EQ(ListCount(l), nodes);
}

TEST(GenericList, AppendPushAndCounts) {
  GenericList l = nullptr;
  EXPECT_EQ(ListCount(l), 0);
  ListAppend(&l, &a);
  ListAppend(&l, &b);
  ListAppend(&l, &c);
  ExpectCounts(l);
  EXPECT_EQ(ListCount(l), 3);
  ListPushFront(&l, &d);
  EXPECT_EQ(Items(l), (std::vector<void*>{&d, &a, &b, &c}));
  ExpectCounts(l);
  ListFreeNodes(&l);
  EXPECT_EQ(l, nullptr);
}

// Appending many at once: order kept, to an empty list and behind existing nodes, counts renewed.
TEST(GenericList, AppendAllKeepsOrderAndCounts) {
  GenericList l = nullptr;
  void* const first[] = {&a, &b};
  EXPECT_TRUE(ListAppendAll(&l, first, 0));
  EXPECT_EQ(l, nullptr);
  EXPECT_TRUE(ListAppendAll(&l, first, 2));
  ExpectCounts(l);
  // &a is already in the list: duplicates are kept, giving five nodes.
  void* const more[] = {&c, &d, &a};
  EXPECT_TRUE(ListAppendAll(&l, more, 3));
  EXPECT_EQ(Items(l), (std::vector<void*>{&a, &b, &c, &d, &a}));
  ExpectCounts(l);
  ListFreeNodes(&l);
}

TEST(GenericList, GetBounds) {
  GenericList l = nullptr;
  EXPECT_EQ(ListGet(l, 0), nullptr);
  ListAppend(&l, &a);
  ListAppend(&l, &b);
  EXPECT_EQ(ListGet(l, 1), &b);
  EXPECT_EQ(ListGet(l, 2), nullptr);
  // A negative index is taken as 0, while one past the end gives null.
  EXPECT_EQ(ListGet(l, -1), &a);
  ListFreeNodes(&l);
}

TEST(GenericList, InsertAtTable) {
  struct Case {
    int position;
    int result;
    std::vector<void*> after;
  };
  const Case cases[] = {
      {0, 1, {&a, &c, &b}},   // n = 0 lands at position 1: the head never changes
      {1, 1, {&a, &c, &b}},
      {2, 1, {&a, &b, &c}},   // n = count appends
      {3, -1, {&a, &b}},      // past the count: nothing
  };
  for (const Case& k : cases) {
    GenericList l = nullptr;
    ListAppend(&l, &a);
    ListAppend(&l, &b);
    EXPECT_EQ(ListInsertAt(&l, k.position, &c), k.result) << k.position;
    EXPECT_EQ(Items(l), k.after) << k.position;
    ExpectCounts(l);
    ListFreeNodes(&l);
  }
  GenericList empty = nullptr;
  // An empty list takes the element at any position: 5 is past its count of 0, yet the result is
  // 1, not -1.
  EXPECT_EQ(ListInsertAt(&empty, 5, &a), 1);
  EXPECT_EQ(Items(empty), (std::vector<void*>{&a}));
  ListFreeNodes(&empty);
}

TEST(GenericList, RemoveIndexOfSwapPop) {
  GenericList l = nullptr;
  for (void* p : {&a, &b, &c}) ListAppend(&l, p);
  // An absent element gives the count, here 3, so a caller has to compare with ListCount rather
  // than look for -1.
  EXPECT_EQ(ListIndexOf(l, &d), 3);
  EXPECT_EQ(ListIndexOf(l, &c), 2);
  ListRemove(&l, &d);
  EXPECT_EQ(Items(l).size(), 3u);
  ListRemove(&l, &a);
  EXPECT_EQ(Items(l), (std::vector<void*>{&b, &c}));
  ExpectCounts(l);
  // -1 is again taken as 0, so the two elements change places. Below, index 2 equals the count and
  // the swap does nothing.
  ListSwap(l, -1, 1);
  EXPECT_EQ(Items(l), (std::vector<void*>{&c, &b}));
  ListSwap(l, 0, 2);
  EXPECT_EQ(Items(l), (std::vector<void*>{&c, &b}));
  EXPECT_EQ(ListPopFront(&l), &c);
  ExpectCounts(l);
  // Popping the last node must also set the head to null, or the two pops on the empty list would
  // read a freed node.
  EXPECT_EQ(ListPopBack(&l), &b);
  EXPECT_EQ(l, nullptr);
  EXPECT_EQ(ListPopBack(&l), nullptr);
  EXPECT_EQ(ListPopFront(&l), nullptr);
}

TEST(GenericList, FreeAllOwnsElementsAndTableSlots) {
  GenericList l = nullptr;
  // The elements come from malloc because the list itself releases them.
  for (int i = 0; i < 3; ++i) ListAppend(&l, std::malloc(16));
  ListFreeAll(&l);  // the sanitizer build reports a leak if elements survive
  EXPECT_EQ(l, nullptr);

  // The table offers the same operations as function pointers and holds no list: each call is
  // given one. The caller releases the table with free.
  ListOperationTable* t = nullptr;
  ListCreateObject(&t);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->count, 0);
  GenericList m = nullptr;
  t->Append(&m, &a);
  t->PushFront(&m, &b);
  EXPECT_EQ(t->Count(m), 2);
  EXPECT_EQ(t->Get(m, 0), &b);
  EXPECT_EQ(t->IndexOf(m, &a), 1);
  // m is {b, a}, so position 2 equals the count and appends c, which PopBack then returns.
  EXPECT_EQ(t->InsertAt(&m, 2, &c), 1);
  EXPECT_EQ(t->PopBack(&m), &c);
  EXPECT_EQ(t->PopFront(&m), &b);
  t->FreeNodes(&m);
  std::free(t);
}

}  // namespace
