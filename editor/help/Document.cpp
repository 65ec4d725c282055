/*
 * Shows a help page in a browser view that fills the form. PagePath must be set before the form is
 * shown, because the show handler applies the language texts and then navigates to whatever path
 * it holds.
 */
#include "editor/help/Document.h"

#include "editor/context/EditorPaths.h"
#include "editor/lang/DialogTexts.h"
#include "platform/fs/Fs.h"

TDocument* Document = nullptr;

TDocument::TDocument(TComponent* owner) : TForm(owner, "Document") {
  SetCaption("帮助文档");
  SetClientWidth(851);
  SetClientHeight(630);
  WebBrowser1 = new THtmlView(this, "WebBrowser1");
  WebBrowser1->SetAlign(alClient);
  OnShow = [this](TObject* s) { FormShow(s); };
}

void TDocument::FormShow(TObject*) {
  ApplyDocumentTexts(this);
  WebBrowser1->Navigate(PagePath);
}

std::string HelpPagePath(const std::string& currentDirectory, const std::string& pageFile) {
  return plat::FindDataFile(
      {plat::EnsureSlash(EditorPaths().programDirectory), plat::EnsureSlash(currentDirectory)},
      "Doc/cn_help/" + pageFile);
}
