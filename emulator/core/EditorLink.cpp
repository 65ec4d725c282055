/*
 * Defines the link's thread entry, which returns null at once.
 */
#include "EditorLink.h"

void* SocketLinkThread(void*) { return nullptr; }
