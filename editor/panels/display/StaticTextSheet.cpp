// Static text sheet (0x5A17): a text typed into the sheet, or a text file copied into the
// project's Tarn_Files folder, with its font, size, colour and alignment.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "editor/dialogs/VApplication.h"
#include "editor/project/EditorHost.h"
#include "editor/panels/display/DisplayFields.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

namespace dsheet {
namespace {

using R = tarn::StaticTextRecord;
constexpr int kTextOffset = offsetof(R, text);
constexpr size_t kTextBytes = sizeof(R::text);  // with its NUL
constexpr size_t kMemoChars = 510;
constexpr size_t kMemoBytes = 510;

std::string StoredText(const uint8_t* r) {
  const char* p = reinterpret_cast<const char*>(r + kTextOffset);
  return std::string(p, strnlen(p, kTextBytes));
}

// The text in the local code page, cut to `bytes` on a character boundary, as the whole field.
void StoreText(uint8_t* r, const std::string& utf8, size_t bytes) {
  const std::string local = plat::CutGbk(plat::Utf8ToGbk(utf8), bytes);
  std::memset(r + kTextOffset, 0, kTextBytes);
  std::memcpy(r + kTextOffset, local.data(), local.size());
}

std::string FilesFolder() { return EditorHost()->SettingsFolderPath + "Tarn_Files/"; }

// Whether a static text control other than `self` reads its text from the file `name`.
bool NamedByAnother(const TMyImage* self, const std::string& name) {
  for (const CMyPageManage* page : EditorHost()->PageVector)
    for (const TMyImage* c : page->Controls) {
      if (c == self || c->TypeCode != 0x5A17 || !c->DisplayRecord) continue;
      const auto& bytes = c->DisplayRecord->bytes;
      if (bytes.size() < sizeof(R)) continue;
      if (GetField(bytes.data(), SHEET_FIELD(R, source)) != 0 && StoredText(bytes.data()) == name) return true;
    }
  return false;
}

bool English() { return EditorHost()->LanguageFlag() == 1; }

}  // namespace

void BuildStaticTextSheet(SheetBinder& b) {
  HelpButton(b, "Button160");
  b.NameEdit("Edit614", "名称定义:", "ParaSet", "ParaSet");
  NumberSpec font = Bounded(Number(SHEET_FIELD(R, font), 4, Empty::PutZero), 127);
  font.input = Input::Any;
  b.NumberEdit("Edit615", "字库ID号：", font);
  NumberSpec size = Number(SHEET_FIELD(R, fontSize), 3, Empty::Refuse);
  size.input = Input::Any;
  b.NumberEdit("Edit617", "字体大小：", size);
  TEdit* colour = b.HexEdit("Edit618", "字体颜色：", Hex(SHEET_FIELD(R, color), Empty::PutZero));
  b.Swatch("Shape18", colour, offsetof(R, color));
  b.IndexCombo("ComboBox157", "对齐方式：", offsetof(R, alignment), {"靠左对齐", "居中对齐", "靠右对齐"});

  b.Group("GroupBox122", "文本内容", 210);
  TWinControl* box = b.Container();
  auto* typed = new TRadioButton(box, "RadioButton57");
  typed->SetCaption("静态文本显示");
  typed->SetBounds(8, 20, 130, 20);
  auto* memo = new TMemo(box, "Memo3");
  memo->SetBounds(8, 44, 266, 90);
  memo->SetWordWrap(true);
  memo->SetHint("(最多512字节或256汉字)");
  auto* fromFile = new TRadioButton(box, "RadioButton58");
  fromFile->SetCaption("文本文件");
  fromFile->SetBounds(8, 142, 130, 20);
  auto* pick = new TButton(box, "Button159");
  pick->SetCaption("获取文件名");
  pick->SetBounds(150, 140, 100, 24);
  pick->SetEnabled(false);
  auto* fileName = new TEdit(box, "Edit619");
  fileName->SetBounds(8, 172, 266, 22);
  b.EndGroup();

  b.Group("GroupBox123", "文件超出显示区后", 90);
  b.HexEdit("Edit623", "当前显示行数地址：(0x)", Hex(SHEET_FIELD(R, currentLineAddress), Empty::PutZero));
  b.HexEdit("Edit624", "用于滚动总行数地址：(0x)", Hex(SHEET_FIELD(R, totalLinesAddress), Empty::PutZero));
  b.EndGroup();

  const size_t need = sizeof(R);
  memo->OnChange = [memo, fromFile, need, &b](TObject*) {
    const std::string text = memo->Text();
    if (plat::Utf8Chars(text) > kMemoChars) {
      memo->SetText(plat::FirstUtf8Chars(text, kMemoChars));
      return;
    }
    // Characters the code page cannot carry are taken out as typed, never stored as '?'.
    if (const std::string kept = plat::KeepGbkChars(text); kept != text) {
      memo->SetText(kept);
      return;
    }
    uint8_t* r = b.Writable(need);
    // The memo owns the field only while the text is typed (in file mode it holds the file name).
    if (!r || memo->Text().empty() || fromFile->Checked() || GetField(r, SHEET_FIELD(R, source)) != 0) return;
    StoreText(r, memo->Text(), kMemoBytes);
  };
  fileName->OnChange = [fileName, fromFile, need, &b](TObject*) {
    if (DropNonGbk(fileName)) return;
    uint8_t* r = b.Writable(need);
    if (!r || !fromFile->Checked()) return;
    const std::string name = fileName->Text();
    if (!name.empty() && !plat::IsPlainName(name)) return;  // only a name inside Tarn_Files
    StoreText(r, name, kTextBytes - 1);
  };
  fromFile->OnClick = [fromFile, fileName, pick, need, &b](TObject*) {
    if (!fromFile->Checked()) return;
    pick->SetEnabled(true);
    uint8_t* r = b.Writable(need);
    if (!r) return;
    SetField(r, SHEET_FIELD(R, source), 1);
    const std::string name = fileName->Text();
    StoreText(r, name.empty() || plat::IsPlainName(name) ? name : std::string(), kTextBytes - 1);
  };
  typed->OnClick = [typed, memo, fileName, pick, need, &b](TObject*) {
    if (!typed->Checked()) return;
    pick->SetEnabled(false);
    uint8_t* r = b.Writable(need);
    if (!r) return;
    if (GetField(r, SHEET_FIELD(R, source)) == 1) {
      // The copied file goes with its last user: another control may name the same file.
      const std::string name = plat::GbkToUtf8(StoredText(r));
      const std::string path = FilesFolder() + name;
      if (plat::IsPlainName(name) && plat::FileExists(path) && !NamedByAnother(b.Control(), StoredText(r)))
        plat::DeleteFile(path);
      std::memset(r + kTextOffset, 0, kTextBytes);
      fileName->SetText("");
    }
    SetField(r, SHEET_FIELD(R, source), 0);
    StoreText(r, memo->Text(), kMemoBytes);
  };
  pick->OnClick = [fileName, need, &b](TObject*) {
    if (!b.Record(need)) return;
    TOpenDialog dialog;
    dialog.Filter = "Txt File|*.txt";
    if (!dialog.Execute()) return;
    const std::string folder = FilesFolder();
    if (!plat::CreateFolder(folder)) {
      MessageBox((English() ? "Cannot create the folder " : "无法创建文件夹 ") + folder, "Error", mbOK);
      return;
    }
    const std::string name = plat::FileNameOf(dialog.FileName);
    // The record keeps the name in the local code page: a name it cannot carry could never be
    // found again, so the file is not taken.
    if (std::string dropped; plat::KeepGbkChars(name, &dropped) != name) return ShowUncarriedChars(dropped);
    const std::string target = folder + name;
    if (plat::FileExists(target)) {
      // A file of that name is already the project's: it is kept, and the control names it.
      MessageBox(English() ? "A file named " + name + " is already in Tarn_Files; that file is kept."
                           : "Tarn_Files中已有文件" + name + ",保留原有文件。",
                 English() ? "Information" : "提示", mbOK);
    } else if (!plat::CopyFile(dialog.FileName, target, true)) {
      MessageBox((English() ? "Cannot copy the file to " : "无法复制文件到 ") + target, "Error", mbOK);
      return;
    }
    fileName->SetText(name);
  };

  b.AddShowStep([typed, memo, fromFile, fileName, pick, need, &b] {
    const uint8_t* r = b.Record(need);
    if (!r) return;
    const std::string text = plat::GbkToUtf8(StoredText(r));
    if (GetField(r, SHEET_FIELD(R, source)) != 0) {
      // The memo holds no text of another control, which "静态文本显示" would store.
      memo->SetText("");
      fileName->SetText(text);
      fromFile->SetChecked(true);
      pick->SetEnabled(true);
    } else {
      fileName->SetText("");  // no file name of another control, which "文本文件" would store
      memo->SetText(text);
      typed->SetChecked(true);
      pick->SetEnabled(false);
    }
  });
}

}  // namespace dsheet
