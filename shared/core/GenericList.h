// Singly linked list of untyped elements; every node carries the element count of the list.
#pragma once
#include <cstdint>

struct ListNode {
  int32_t count;   // elements of the whole list, the same in every node
  void* data;      // not owned, except through ListFreeAll
  ListNode* next;  // null at the tail
};

// A list is its head pointer; null is the empty list.
using GenericList = ListNode*;

void ListRenumber(ListNode* node, int value);
void ListAppend(GenericList* list, void* data);
// Appends `count` elements in their order with one walk and one renumbering; false, the list as it
// was, when a node cannot be made.
bool ListAppendAll(GenericList* list, void* const* items, int count);
void ListPushFront(GenericList* list, void* data);
void* ListGet(GenericList list, int position);
void* ListPopFront(GenericList* list);
void* ListPopBack(GenericList* list);
void ListRemove(GenericList* list, void* data);
void ListSwap(GenericList list, int i, int j);
int ListInsertAt(GenericList* list, int position, void* data);
int ListIndexOf(GenericList list, void* data);
int ListCount(GenericList list);
void ListFreeAll(GenericList* list);    // frees the elements with free(), then the nodes
void ListFreeNodes(GenericList* list);  // frees the nodes only

// The operation table, in its slot order.
struct ListOperationTable {
  int count;  // set to 0, not maintained
  void (*PushFront)(GenericList*, void*);
  void* (*PopFront)(GenericList*);
  void (*Append)(GenericList*, void*);
  void* (*PopBack)(GenericList*);
  void (*FreeAll)(GenericList*);
  void (*FreeNodes)(GenericList*);
  void* (*Get)(GenericList, int);
  int (*InsertAt)(GenericList*, int, void*);
  int (*IndexOf)(GenericList, void*);
  int (*Count)(GenericList);
};

// Allocates a table filled with the operations; the table is never released.
void ListCreateObject(ListOperationTable** table);
