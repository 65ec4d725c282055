/*
 * Shows messages through one modal form whose three buttons are relabelled, moved and given a
 * result on each call. ShowMsg hides them all, lays out those the kind needs and blocks until the
 * form closes. The constructor also installs a message hook in the main state. That hook and the
 * Show functions at the end go through the global form pointer, so no message appears while it is
 * null.
 */
#include "editor/dialogs/VApplication.h"

#include "editor/lang/LangTable.h"
#include "editor/context/MainState.h"

TVApplication* VApplication = nullptr;

TVApplication::TVApplication(TComponent* owner) : TForm(owner, "VApplication") {
  SetClientWidth(331);
  SetClientHeight(144);
  SetColor(clBtnHighlight);
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  Font()->SetName("Tahoma");
  Font()->SetSize(8);

  Label1 = new TLabel(this, "Label1");
  Label1->SetAutoSize(false);
  Label1->SetWordWrap(true);
  Label1->SetBounds(24, 24, 283, 57);

  const char* designed[] = {"确定", "取消", "忽略"};
  // Pointers to the members let one loop create and store all three buttons.
  TButton** buttons[] = {&Button1, &Button2, &Button3};
  for (int i = 0; i < 3; ++i) {
    *buttons[i] = new TButton(this, "Button" + std::to_string(i + 1));
    (*buttons[i])->SetBounds(0, 111, 75, 25);
    (*buttons[i])->SetCaption(designed[i]);
  }
  // The parts of the editor that cannot reach this form show their notes through it.
  MainState().message = [](const std::string& text, const std::string& caption, unsigned kind) {
    // Reads the global pointer at call time and answers -1 when there is no form.
    return VApplication ? VApplication->ShowMsg(text, caption, kind) : -1;
  };
}

void ApplyVApplicationTexts(TVApplication* form) {
  // The keys must stand in the order of Slot, since one index serves both arrays.
  static const char* const kKeys[TVApplication::kSlots] = {
      "VApplication-AnsiOK",    "VApplication-AnsiYes",   "VApplication-AnsiNo",
      "VApplication-AnsiCanc",  "VApplication-AnsiAbort", "VApplication-AnsiRetry",
      "VApplication-AnsiClose",
  };
  for (int i = 0; i < TVApplication::kSlots; ++i)
    if (const std::string* text = FindLangText(kKeys[i])) form->ButtonText[i] = *text;
}

int TVApplication::ShowMsg(const std::string& text, const std::string& caption, unsigned kind) {
  // Must come first, because the buttons below copy their captions from ButtonText.
  ApplyVApplicationTexts(this);
  SetCaption(caption);
  Label1->SetCaption(text);
  // Without this, buttons of the previous message would stay visible.
  Button1->Hide();
  Button2->Hide();
  Button3->Hide();
  auto use = [this](TButton* b, Slot slot, int left, int result) {
    b->SetCaption(ButtonText[slot]);
    b->SetLeft(left);
    b->SetModalResult(result);
    b->Show();
  };
  switch (kind) {
    case 0:
      use(Button1, kOK, 120, mrOk);
      break;
    case 1:
      use(Button1, kOK, 48, mrOk);
      use(Button2, kCancel, 192, mrCancel);
      break;
    case 3:
      // With buttons 75 wide, lefts of 24, 128 and 232 leave gaps of 29 and a margin of 24 on both
      // sides of the 331 client width.
      use(Button1, kYes, 24, mrYes);
      use(Button2, kNo, 128, mrNo);
      use(Button3, kCancel, 232, mrCancel);
      break;
    case 4:
      use(Button1, kYes, 48, mrYes);
      use(Button2, kNo, 192, mrNo);
      break;
    default:
      break;
  }
  return ShowModal();
}

void ShowWriteFailure(const std::string& error) {
  if (!VApplication) return;
  // Flag 1 selects English; any other value gives the Chinese text.
  if (MainState().languageFlag == 1)
    VApplication->ShowMsg("Failed to write the file!\n" + error, "Tips", 0);
  else
    VApplication->ShowMsg("文件写入失败！\n" + error, "提醒", 0);
}

void ShowUncarriedChars(const std::string& chars) {
  if (!VApplication) return;
  if (MainState().languageFlag == 1)
    VApplication->ShowMsg("The text holds characters the GBK code page cannot carry: " + chars, "Tips", 0);
  else
    VApplication->ShowMsg("文本含有GBK编码无法保存的字符：" + chars, "提醒", 0);
}

void ShowNothingWritten(const std::string& path) {
  if (!VApplication) return;
  if (MainState().languageFlag == 1)
    VApplication->ShowMsg("The list is empty: nothing was written, the file is unchanged.\n" + path,
                          "Tips", 0);
  else
    VApplication->ShowMsg("列表为空：未写入文件，原文件保持不变。\n" + path, "提醒", 0);
}
