/*
 * Frees the project's image-library records, payloads first while the nodes still link them.
 */
#include "editor/resources/ImageLib.h"

void FreeImageLibraryList(GenericList* list) {
  for (ListNode* n = *list; n; n = n->next) delete static_cast<CMyImageLib*>(n->data);
  ListFreeNodes(list);
}
