/*
 * Builds a dialog where the user collects address and length pairs, saves them as tarntrans.data
 * and loads them back. Each pair lives twice, as an element of entries_ and as a row of ListBox1
 * at the same index, so adding, deleting and loading change both together. The two edits filter
 * their own text on each change, and Button1Click parses and range-checks that text again before
 * storing it. The byte layout of the file is left to tarn::BuildTransDataFile and
 * tarn::ParseTransDataFile.
 */
#include "editor/resources/DataTransfer.h"

#include <cstdio>

#include "editor/lang/DialogTexts.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/dialogs/VApplication.h"
#include "platform/fs/Fs.h"
#include "platform/vcl/Make.h"

TDataTransfer* DataTransfer = nullptr;

namespace {

using vcl::Make;

std::string Row(const std::string& address, const std::string& length) {
  return "Data transfer address:0x" + address + ",Data transfer length is " + length;
}

}  // namespace

TDataTransfer::TDataTransfer(TComponent* owner) : TForm(owner, "DataTransfer") {
  SetCaption("总传数据设定面板");
  SetClientWidth(520);
  SetClientHeight(400);
  Label1 = Make<TLabel>(this, "Label1", "总传数据地址：0x", 12, 14, 110, 16);
  Edit1 = Make<TEdit>(this, "Edit1", "", 124, 10, 80, 21);
  Label2 = Make<TLabel>(this, "Label2", "总传数据个数：", 220, 14, 100, 16);
  Edit2 = Make<TEdit>(this, "Edit2", "", 322, 10, 80, 21);
  Button1 = Make<TButton>(this, "Button1", "添加", 420, 8, 90, 26);
  Label3 = Make<TLabel>(this, "Label3", "总传数据地址空间在64K内，且单包数据个数必须小于120，连续数据超过120需要分包传递。",
                        12, 42, 500, 16);
  Label4 = Make<TLabel>(this, "Label4", "总传数据列表", 12, 64, 200, 16);
  ListBox1 = Make<TListBox>(this, "ListBox1", "", 12, 84, 396, 304);
  Button3 = Make<TButton>(this, "Button3", "删除选中条目", 420, 84, 90, 26);
  Button4 = Make<TButton>(this, "Button4", "生成文件数据", 420, 118, 90, 26);
  Button2 = Make<TButton>(this, "Button2", "加载文件数据", 420, 152, 90, 26);

  OnShow = [this](TObject* s) { FormShow(s); };
  Edit1->OnChange = [this](TObject* s) { Edit1Change(s); };
  Edit2->OnChange = [this](TObject* s) { Edit2Change(s); };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button3->OnClick = [this](TObject* s) { Button3Click(s); };
  Button4->OnClick = [this](TObject* s) { Button4Click(s); };
}

void TDataTransfer::FormShow(TObject*) { ApplyDataTransferTexts(this); }

void TDataTransfer::Edit1Change(TObject*) {
  std::string text = Edit1->Text();
  // The helper counts positions from 1 and gives 0 when it finds nothing. One bad character goes
  // per run: 1G2H becomes 12H, the nested run makes it 12, and the next finds nothing to do.
  if (const int bad = FirstNonHexChar(text)) {
    text.erase(size_t(bad - 1), 1);
    Edit1->SetText(text);  // runs this handler again
  } else if (text.size() > 4) {
    Edit1->SetText(text.substr(0, 4));
  }
}

void TDataTransfer::Edit2Change(TObject*) {
  std::string text = Edit2->Text();
  if (const int bad = FirstNonDigitChar(text)) {  // a digits-only edit
    text.erase(size_t(bad - 1), 1);
    Edit2->SetText(text);
    return;
  }
  // An empty edit is left alone so the user can clear it and type anew. A number above 120, or one
  // that does not parse, becomes 120: 119 stays, 500 does not.
  int v = 0;
  if (!text.empty() && (!ParseDecimalText(text, &v) || v > 120)) Edit2->SetText("120");
}

void TDataTransfer::Button1Click(TObject*) {
  const std::string at = Edit1->Text(), length = Edit2->Text();
  if (at.empty() || length.empty()) return;
  unsigned address = 0;
  int words = 0;
  if (!ParseHexText(at, &address) || address > 0xFFFF || !ParseDecimalText(length, &words) || words < 0 ||
      words > 0xFFFF)
    return;
  if (entries_.size() >= tarn::kTransMaxEntries) return;  // the file holds no more
  entries_.push_back({uint16_t(address), uint16_t(words)});
  ListBox1->Items()->Add(Row(at, length));
}

void TDataTransfer::Button3Click(TObject*) {
  const int i = ListBox1->ItemIndex();
  // With no row selected the index is negative; the cast to size_t comes only after that test.
  if (i < 0 || size_t(i) >= entries_.size()) return;
  ListBox1->Items()->Delete(i);
  entries_.erase(entries_.begin() + i);
}

void TDataTransfer::Button4Click(TObject*) {
  if (entries_.empty()) return;
  if (!ProjectRootRecord || !EditorHost() || EditorHost()->SettingsFolderPath.empty() || EditorHost()->SettingsFolderPath == "0")
    return;
  const std::string folder = plat::EnsureSlash(EditorHost()->SettingsFolderPath) + "Tarn_Res/";
  if (!plat::FolderExists(folder)) plat::CreateFolder(folder);
  const std::string path = folder + "tarntrans.data";
  const std::vector<uint8_t> bytes = tarn::BuildTransDataFile(entries_);
  std::string error;
  // An empty result from the builder counts as a failure too; no error text exists then, so the
  // path is shown instead.
  if (bytes.empty() || !plat::WriteFile(path, bytes, &error)) return ShowWriteFailure(error.empty() ? path : error);
  const bool en = EditorHost()->LanguageFlag() == 1;
  if (VApplication)
    VApplication->ShowMsg(en ? "Data transfer file generated!" : "总传数据生成文件已完成!", en ? "Tips" : "提醒", 0);
}

void TDataTransfer::Button2Click(TObject*) {
  TOpenDialog dialog;
  if (!dialog.Execute()) return;
  // Both lists are emptied before the read, once a file is chosen: cancelling keeps the old
  // entries, a failed read or parse leaves none.
  ListBox1->Items()->Clear();
  entries_.clear();
  std::vector<uint8_t> data;
  if (!plat::ReadFile(dialog.FileName, data)) return;
  std::vector<tarn::CDataTrans> read;
  if (!tarn::ParseTransDataFile(data.data(), data.size(), read)) {
    if (VApplication) VApplication->ShowMsg("File is Not Match!", "Warring", 0);
    return;
  }
  for (const tarn::CDataTrans& e : read) {
    // Four digits with leading zeros: address 0x1F reads 001F, whereas Button1Click shows the text
    // as it was typed.
    char hex[8];
    snprintf(hex, sizeof hex, "%04X", unsigned(e.address));
    entries_.push_back(e);
    ListBox1->Items()->Add(Row(hex, std::to_string(e.length)));
  }
}
