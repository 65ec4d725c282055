#include "editor/help/Document.h"

TDocument* Document = nullptr;

TDocument::TDocument(TComponent* owner) : TForm(owner, "Document") { SetCaption("帮助文档"); }
