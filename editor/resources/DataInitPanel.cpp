/*
 * Collects initialization entries for 16-bit word addresses and writes them as an entry file or as
 * a full memory image. Button1Click builds an entry from the inputs of the checked radio button,
 * and Button4Click replaces the list with the entries of a chosen file; both go through Add, which
 * keeps entries_ and the list box in step. Button3Click saves the entries themselves, while
 * Button7Click lets BuildInitImage play them into an image. Entry order matters there, since a
 * later entry overwrites an earlier one at the same address.
 */
#include "editor/resources/DataInitPanel.h"

#include <cstdio>

#include "editor/lang/DialogTexts.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/dialogs/VApplication.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/script/HexText.h"
#include "platform/vcl/Make.h"

TDataInitPanel* DataInitPanel = nullptr;

namespace {

using vcl::Make;

// Pads to at least four digits; a larger value would print more, so the caller masks the address
// to 16 bits first.
std::string Hex4(int v) {
  char b[16];
  snprintf(b, sizeof b, "%04X", unsigned(v));
  return b;
}

// The class library's conversion error for a text that is not a number.
void ConversionError(const std::string& text) { MessageBox("'" + text + "' is not a valid integer value.", "Error", mbOK); }

// A decimal number of digits only; false (after the conversion error for a non-empty text) else.
bool Digits(const std::string& text, int* value) {
  // An empty text is refused without a message, so the button then simply does nothing.
  if (text.empty()) return false;
  if (FirstNonDigitChar(text) == 0 && ParseDecimalText(text, value)) return true;
  ConversionError(text);
  return false;
}

}  // namespace

std::vector<uint8_t> BuildInitImage(const std::vector<tarn::MyDataInit>& entries) {
  // Words that no entry touches stay zero in the image.
  std::vector<uint8_t> image(kInitImageBytes, 0);
  auto put = [&](uint32_t word, int32_t value) {
    // An address counts words of two bytes, so 0x1000 lands at byte 0x2000. The mask keeps the
    // word within 0 to 0xFFFF, and the image must therefore hold at least 0x20000 bytes.
    const size_t at = size_t(word & 0xFFFF) * 2;
    // The high byte comes first, and only the low 16 bits of the value are kept: 0x12345 is
    // written as 23 45.
    image[at] = uint8_t(uint32_t(value) >> 8);
    image[at + 1] = uint8_t(value);
  };
  for (const tarn::MyDataInit& e : entries) {
    switch (e.type) {
      case tarn::kInitSingle: put(uint32_t(e.address), e.value); break;
      // Value 10, increment 5 and count 3 write 10, 15 and 20 to consecutive words. A run that
      // starts at FFFF goes on at word 0, because put masks the address. The sums are unsigned so
      // that large loaded numbers wrap instead of overflowing a signed integer. A count of zero or
      // less writes nothing.
      case tarn::kInitRun:
        // Past 65536 words the run only wraps over itself; a loaded count cannot make it longer.
        for (int32_t i = 0; i < e.count && i < 0x10000; ++i) put(uint32_t(e.address) + uint32_t(i), int32_t(uint32_t(e.value) + uint32_t(i) * uint32_t(e.increment)));
        break;
      case tarn::kInitBytes:
      case tarn::kInitText: {
        const size_t at = size_t(uint32_t(e.address) & 0xFFFF) * 2;
        // Payload bytes are copied in their own order, with no swapping within a word. Unlike a
        // run, a payload that reaches the end of the image is cut there and does not wrap to the
        // start.
        for (size_t i = 0; i < e.payload.size() && at + i < image.size(); ++i) image[at + i] = e.payload[i];
        break;
      }
      // An entry of another type leaves the image unchanged.
      default: break;
    }
  }
  return image;
}

TDataInitPanel::TDataInitPanel(TComponent* owner) : TForm(owner, "DataInitPanel") {
  SetCaption("Tarnus数据初始化工具");
  SetClientWidth(720);
  SetClientHeight(440);
  GroupBox1 = Make<TGroupBox>(this, "GroupBox1", "添加数据", 8, 8, 300, 424);
  Label1 = Make<TLabel>(GroupBox1, "Label1", "地址：", 12, 24, 50, 16);
  Label7 = Make<TLabel>(GroupBox1, "Label7", "0x", 64, 24, 20, 16);
  Edit1 = Make<TEdit>(GroupBox1, "Edit1", "", 86, 20, 80, 21);
  RadioButton1 = Make<TRadioButton>(GroupBox1, "RadioButton1", "单个数据", 12, 52, 160, 20);
  Label2 = Make<TLabel>(GroupBox1, "Label2", "数据值：", 28, 78, 70, 16);
  Edit2 = Make<TEdit>(GroupBox1, "Edit2", "", 100, 74, 100, 21);
  RadioButton2 = Make<TRadioButton>(GroupBox1, "RadioButton2", "多数据与连续地址", 12, 104, 160, 20);
  Label3 = Make<TLabel>(GroupBox1, "Label3", "连续个数：", 28, 130, 70, 16);
  Edit4 = Make<TEdit>(GroupBox1, "Edit4", "", 100, 126, 100, 21);
  Label4 = Make<TLabel>(GroupBox1, "Label4", "初始值：", 28, 156, 70, 16);
  Edit6 = Make<TEdit>(GroupBox1, "Edit6", "", 100, 152, 100, 21);
  Label5 = Make<TLabel>(GroupBox1, "Label5", "连续增量：", 28, 182, 70, 16);
  Edit5 = Make<TEdit>(GroupBox1, "Edit5", "", 100, 178, 100, 21);
  RadioButton3 = Make<TRadioButton>(GroupBox1, "RadioButton3", "连续数据", 12, 208, 160, 20);
  Label6 = Make<TLabel>(GroupBox1, "Label6", "数据：", 28, 234, 50, 16);
  Edit3 = Make<TEdit>(GroupBox1, "Edit3", "", 80, 230, 200, 21);
  RadioButton4 = Make<TRadioButton>(GroupBox1, "RadioButton4", "字符串数据", 12, 260, 160, 20);
  Memo1 = Make<TMemo>(GroupBox1, "Memo1", "", 28, 284, 252, 92);
  Button1 = Make<TButton>(GroupBox1, "Button1", "添加数据", 180, 386, 100, 28);
  GroupBox2 = Make<TGroupBox>(this, "GroupBox2", "数据列表", 316, 8, 396, 424);
  ListBox1 = Make<TListBox>(GroupBox2, "ListBox1", "", 8, 20, 380, 350);
  Button2 = Make<TButton>(GroupBox2, "Button2", "删除选中数据", 8, 384, 88, 28);
  Button3 = Make<TButton>(GroupBox2, "Button3", "生成数据", 102, 384, 88, 28);
  Button7 = Make<TButton>(GroupBox2, "Button7", "生成Bin", 196, 384, 88, 28);
  Button4 = Make<TButton>(GroupBox2, "Button4", "从文件加载", 290, 384, 98, 28);
  Button5 = Make<TButton>(GroupBox2, "Button5", "查看Bin", 290, 350, 98, 28);
  Button5->SetVisible(false);

  Edit1->SetMaxLength(4);
  // The limits bound what can be typed: eight digits reach 99,999,999, which fits an int32_t, and
  // the three digits of the count reach 999.
  Edit2->SetMaxLength(8);
  Edit4->SetMaxLength(3);
  Edit6->SetMaxLength(6);
  Edit5->SetMaxLength(6);
  for (TEdit* e : {Edit1, Edit2, Edit4, Edit6, Edit5}) e->SetText("0");
  Edit3->SetText("Edit3");
  Memo1->SetText("Memo1");
  // One button is checked from the start, so Button1Click has a kind of entry to add.
  RadioButton1->SetChecked(true);

  OnShow = [this](TObject* s) { FormShow(s); };
  Edit1->OnChange = [this](TObject* s) { Edit1Change(s); };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button3->OnClick = [this](TObject* s) { Button3Click(s); };
  Button7->OnClick = [this](TObject* s) { Button7Click(s); };
  Button4->OnClick = [this](TObject* s) { Button4Click(s); };
}

void TDataInitPanel::FormShow(TObject*) { ApplyDataInitPanelTexts(this); }

void TDataInitPanel::Edit1Change(TObject*) {
  unsigned v = 0;
  // A text that is empty or does not parse is left alone here and dealt with in Button1Click. The
  // replacement FFFF is not above the limit, so handling it again changes nothing.
  if (!Edit1->Text().empty() && ParseHexText(Edit1->Text(), &v) && v > 0xFFFF) Edit1->SetText("FFFF");
}

// Returns an empty string when no project is open, which the callers take as the sign to stop.
// Otherwise the folder is created if it is not there, so a write can follow directly.
std::string TDataInitPanel::ResFolder() const {
  if (!ProjectRootRecord || !EditorHost() || EditorHost()->SettingsFolderPath.empty() || EditorHost()->SettingsFolderPath == "0")
    return {};
  const std::string folder = plat::EnsureSlash(EditorHost()->SettingsFolderPath) + "Tarn_Res/";
  if (!plat::FolderExists(folder)) plat::CreateFolder(folder);
  return folder;
}

// Row i of the list box describes entries_[i], and Button2Click deletes by that shared index. Add
// entries only through here, or the wrong one would be removed.
void TDataInitPanel::Add(tarn::MyDataInit entry, const std::string& row) {
  entries_.push_back(std::move(entry));
  ListBox1->Items()->Add(row);
}

void TDataInitPanel::Button1Click(TObject*) {
  // The row shows the address as typed, so 10 stays 10 here, while a row loaded from a file shows
  // 0x0010.
  const std::string at = Edit1->Text();
  unsigned address = 0;
  if (at.empty()) return;
  if (!ParseHexText(at, &address)) {
    ConversionError("0x" + at);
    return;
  }
  tarn::MyDataInit e;
  e.address = int32_t(address);
  if (RadioButton1->Checked()) {
    int value = 0;
    if (!Digits(Edit2->Text(), &value)) return;
    e.type = tarn::kInitSingle;
    e.count = 1;
    e.value = value;
    Add(std::move(e), "单数据初始化: 地址 = " + at + ",值 = " + Edit2->Text());
  } else if (RadioButton2->Checked()) {
    int count = 0, first = 0, step = 0;
    // The test stops at the first bad number, so at most one error message appears and no
    // half-filled entry is added.
    if (!Digits(Edit4->Text(), &count) || !Digits(Edit6->Text(), &first) || !Digits(Edit5->Text(), &step)) return;
    e.type = tarn::kInitRun;
    e.count = count;
    e.value = first;
    e.increment = step;
    Add(std::move(e), "多数据初始化: 地址 = " + at + ", 个数: " + Edit4->Text() + ";" + "初始值 = " + Edit6->Text() +
                          ", 连续增量： " + Edit5->Text());
  } else if (RadioButton3->Checked()) {
    const std::string text = Edit3->Text();
    if (text.empty()) return;
    // Any result but 0 means the text is not a list of hex bytes; the check comes before parsing,
    // so only accepted text becomes payload.
    if (script::CheckHexByteText(text) != 0) {
      const bool en = EditorHost() && EditorHost()->LanguageFlag() == 1;
      if (VApplication)
        VApplication->ShowMsg(en ? "Input data format incorrect." : "输入数据格式不正确。", en ? "Tips" : "提示", 0);
      return;
    }
    e.type = tarn::kInitBytes;
    e.payload = script::ParseHexByteText(text);
    e.count = int32_t(e.payload.size());
    Add(std::move(e), "固定数据初始化: 地址 = " + at + ",值 = " + text);
  } else if (RadioButton4->Checked()) {
    TStrings* lines = Memo1->Lines();
    if (lines->Count() == 0 || Memo1->Text().empty()) return;
    std::string joined;
    // CR LF stands between lines but not after the last: the lines ab and cd give 6 bytes.
    for (int i = 0; i < lines->Count(); ++i) joined += (i ? "\r\n" : "") + lines->Strings(i);
    const std::string bytes = plat::Utf8ToGbk(joined);
    e.type = tarn::kInitText;
    e.payload.assign(bytes.begin(), bytes.end());
    // The count is taken after the conversion to GBK, so it is a number of bytes, not characters;
    // a Chinese character normally takes two.
    e.count = int32_t(e.payload.size());
    Add(std::move(e), "字符串数据初始化: 地址 = " + at + ",值 = " + joined);
  }
}

void TDataInitPanel::Button2Click(TObject*) {
  const int i = ListBox1->ItemIndex();
  // With no row selected the index is negative, and nothing is removed.
  if (entries_.empty() || i < 0 || size_t(i) >= entries_.size()) return;
  entries_.erase(entries_.begin() + i);
  ListBox1->Items()->Delete(i);
}

void TDataInitPanel::Button3Click(TObject*) {
  const std::string folder = ResFolder();
  if (folder.empty()) return;
  const std::string path = folder + "tarninit.data";
  // The file is replaced whole, never deleted first; an empty list leaves it as it is.
  if (entries_.empty()) return ShowNothingWritten(path);
  const std::vector<uint8_t> bytes = tarn::BuildInitDataFile(entries_);
  std::string error;
  if (!plat::WriteFile(path, bytes, &error)) return ShowWriteFailure(error);
  // EditorHost() needs no check at this point, since ResFolder returned a folder only with a host
  // present.
  const bool en = EditorHost()->LanguageFlag() == 1;
  if (VApplication)
    VApplication->ShowMsg(en ? "Initialization data generation file completed!" : "初始化数据生成文件已完成!",
                          en ? "Tips" : "提醒", 0);
}

void TDataInitPanel::Button7Click(TObject*) {
  const std::string folder = ResFolder();
  if (folder.empty()) return;
  const std::string path = folder + "tarninit.bin";
  // An image of zeros from an empty list would wipe the presets of the file there.
  if (entries_.empty()) return ShowNothingWritten(path);
  const std::vector<uint8_t> image = BuildInitImage(entries_);
  std::string error;
  if (!plat::WriteFile(path, image, &error)) ShowWriteFailure(error);
}

void TDataInitPanel::Button4Click(TObject*) {
  TOpenDialog dialog;
  if (!dialog.Execute()) return;
  // A cancelled dialog keeps the current list. Once a file is chosen the list is emptied first, so
  // a file that cannot be read or parsed leaves it empty.
  entries_.clear();
  ListBox1->Items()->Clear();
  std::vector<uint8_t> data;
  if (!plat::ReadFile(dialog.FileName, data)) return;
  std::vector<tarn::MyDataInit> read;
  if (!tarn::ParseInitDataFile(data.data(), data.size(), read)) return;
  for (tarn::MyDataInit& e : read) {
    // Only the shown address is cut to 16 bits, in line with the mask in BuildInitImage; the entry
    // keeps the number it was loaded with.
    const std::string at = "地址 = 0x" + Hex4(e.address & 0xFFFF);
    std::string row;
    switch (e.type) {
      case tarn::kInitSingle: row = "单数据初始化: " + at + ",值 = " + std::to_string(e.value); break;
      case tarn::kInitRun:
        row = "多数据初始化: " + at + ", 个数: " + std::to_string(e.count) + "; 初始值 = " + std::to_string(e.value) +
              ", 连续增量： " + std::to_string(e.increment);
        break;
      case tarn::kInitBytes: {
        row = "固定数据初始化: " + at + ", 个数: " + std::to_string(e.count) + ",值 = ";
        char b[8];
        for (uint8_t v : e.payload) {
          snprintf(b, sizeof b, "%02X, ", v);
          row += b;
        }
        break;
      }
      case tarn::kInitText:
        // The payload stays in GBK as loaded; only the row text is converted to UTF-8 for the list
        // box.
        row = "字符串数据初始化: " + at + ",值 = " + plat::GbkToUtf8(std::string(e.payload.begin(), e.payload.end()));
        break;
      // An entry of another type still gets a row, an empty one, so the row numbers go on matching
      // entries_.
      default: break;
    }
    // The row is built before this call because the move takes the payload out of e.
    Add(std::move(e), row);
  }
}
