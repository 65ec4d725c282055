// The editor's message box: one form, reconfigured for every message.
#pragma once
#include <string>

#include "platform/vcl/Vcl.h"

class TVApplication : public TForm {
 public:
  explicit TVApplication(TComponent* owner);

  // Shows `text` with `caption`; kind 0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No, any other
  // kind no button. Returns the modal result: OK 1, Cancel 2, Yes 6, No 7; the window's close
  // button gives 2.
  int ShowMsg(const std::string& text, const std::string& caption, unsigned kind);

  enum Slot { kOK, kYes, kNo, kCancel, kAbort, kRetry, kClose, kSlots };
  // Button caption table, refreshed from the language texts before every message; a text the
  // table lacks, or holds empty, keeps the Chinese one the box starts with.
  std::string ButtonText[kSlots] = {"确定", "是", "否", "取消", "中止", "重试", "关闭"};

  TLabel* Label1;
  TButton* Button1;
  TButton* Button2;
  TButton* Button3;
};

// Fills the button caption table from the language text table.
void ApplyVApplicationTexts(TVApplication* form);

// A whole file that could not be written; `error` names the path and the system's reason (as
// plat::SaveFile::Error() gives them). Kind 0, texts by the language flag.
void ShowWriteFailure(const std::string& error);
// A text kept in the local code page holds `chars`, which GBK cannot carry: it is not stored.
void ShowUncarriedChars(const std::string& chars);
// A list with no entry writes no file: the file at `path` stays as it was, and the user is told.
void ShowNothingWritten(const std::string& path);

// The message box form of the program, made at start-up.
extern TVApplication* VApplication;
