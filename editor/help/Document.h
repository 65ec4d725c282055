// The help viewer: shows one help page, made once at start-up.
#pragma once
#include <string>

#include "platform/vcl/HtmlView.h"
#include "platform/vcl/Vcl.h"

class TDocument : public TForm {
 public:
  explicit TDocument(TComponent* owner);

  // Shows the page of PagePath; each showing loads it anew.
  void FormShow(TObject* sender);

  // Full path of the help page the viewer shows; empty until a help button sets it.
  std::string PagePath;

  THtmlView* WebBrowser1;
};

// The help page file below the current directory, as the "?" buttons name it.
// Doc/cn_help/<pageFile> beside the program, else in `currentDirectory`.
std::string HelpPagePath(const std::string& currentDirectory, const std::string& pageFile);

extern TDocument* Document;
