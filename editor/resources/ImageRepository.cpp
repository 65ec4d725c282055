/*
 * Builds an image library from an ordered list of entries, each either a picture file or an entry
 * of an opened library. ListBox1 holds the shown text, the hidden ListBox2 the picture path, and
 * ColourKeys refers to rows by position, so edits must keep all three in step. An empty path means
 * that the row's text is an index into SourceLibrary. Selecting a row previews it, and the filter
 * box lets a click on the preview store a colour key. Creating checks the name, writes through the
 * free function SaveImageReportery and may register the result with the project.
 */
#include "editor/resources/ImageRepository.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "editor/lang/DialogTexts.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/VApplication.h"
#include "editor/resources/ImageLib.h"
#include "editor/resources/LoadLibra.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/image/ImageLibrary.h"
#include "shared/image/PictureFiles.h"
#include "shared/image/PixelConvert.h"

TImageRepository* ImageRepository = nullptr;

namespace {

bool English() { return EditorHost() && EditorHost()->LanguageFlag() == 1; }

// Shows the text and caption in the current language and returns the pressed button, which
// Button5Click compares with mrYes before it overwrites a file.
int Say(const std::string& zh, const std::string& en, const std::string& zhCaption,
        const std::string& enCaption, unsigned kind) {
  return VApplication->ShowMsg(English() ? en : zh, English() ? enCaption : zhCaption, kind);
}

// The cast keeps std::tolower defined: the bytes of a Chinese path can be negative as char, and
// negative arguments other than EOF are not allowed.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

TImageRepository::TImageRepository(TComponent* owner) : TForm(owner, "ImageRepository") {
  SetCaption("创建图像库");
  SetClientWidth(543 - kFrameWidth);
  SetClientHeight(380 - kFrameHeight);
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  auto button = [this](const char* name, const char* caption, int left, int top) {
    auto* b = new TButton(this, name);
    b->SetCaption(caption);
    b->SetBounds(left, top, 60, 25);
    return b;
  };
  auto label = [this](const char* name, const char* caption, int left, int top) {
    auto* l = new TLabel(this, name);
    l->SetCaption(caption);
    l->SetLeft(left);
    l->SetTop(top);
    return l;
  };
  auto check = [this](const char* name, const char* caption, int left, int top, int width) {
    auto* c = new TCheckBox(this, name);
    c->SetCaption(caption);
    c->SetBounds(left, top, width, 17);
    return c;
  };
  Label1 = label("Label1", "图像库文件：", 8, 8);
  ListBox1 = new TListBox(this, "ListBox1");
  ListBox1->SetBounds(8, 26, 150, 200);
  ListBox2 = new TListBox(this, "ListBox2");
  ListBox2->SetBounds(8, 26, 150, 200);
  ListBox2->Hide();
  Button1 = button("Button1", "添加", 166, 26);
  Button2 = button("Button2", "删除", 166, 56);
  Button3 = button("Button3", "上移", 166, 86);
  Button4 = button("Button4", "下移", 166, 116);
  CheckBox2 = check("CheckBox2", "滤色", 166, 148, 60);
  Button7 = button("Button7", "清除", 166, 170);
  Button8 = button("Button8", "关闭", 166, 200);
  Image1 = new TImage(this, "Image1");
  Image1->SetBounds(236, 26, 280, 200);
  Image1->Hide();
  CheckBox1 = check("CheckBox1", "图像库自动加入项目", 8, 236, 200);
  CheckBox1->SetChecked(true);
  Label2 = label("Label2", "创建图像库文件：", 8, 262);
  Edit1 = new TEdit(this, "Edit1");
  Edit1->SetBounds(110, 258, 150, 21);
  Edit1->SetText("0_iconlib.ilib");
  CheckBox3 = check("CheckBox3", "仅创建图标资源文件", 270, 260, 160);
  Label3 = label("Label3", "修改旧库文件", 8, 292);
  Button9 = button("Button9", "打开", 110, 288);
  Button5 = button("Button5", "创建", 370, 288);
  Button6 = button("Button6", "取消", 440, 288);
  Label4 = label("Label4", "", 8, 320);
  Label4->SetWordWrap(true);
  Label4->Font()->SetColor(clRed);
  OpenPicture = new TOpenDialog(this, "OpenPicture");
  OpenPicture->Filter =
      "Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|JPEG Image File "
      "(*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp";
  OpenPicture->Options = ofAllowMultiSelect | ofFileMustExist;
  OpenLib = new TOpenDialog(this, "OpenLib");
  OpenLib->Filter = "Image Lib|*.ilib|Image ICO|*.ICO";
  OpenLib->FilterIndex = 2;

  // Handlers are attached last, so setting up the controls above cannot trigger them.
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button3->OnClick = [this](TObject* s) { Button3Click(s); };
  Button4->OnClick = [this](TObject* s) { Button4Click(s); };
  Button5->OnClick = [this](TObject* s) { Button5Click(s); };
  Button6->OnClick = [this](TObject*) { ClearEntries(); };
  Button7->OnClick = [this](TObject*) { ClearEntries(); };
  Button8->OnClick = [this](TObject*) {
    ClearEntries();
    Close();
  };
  Button9->OnClick = [this](TObject* s) { Button9Click(s); };
  ListBox1->OnClick = [this](TObject* s) { ListBox1Click(s); };
  CheckBox2->OnClick = [this](TObject* s) { CheckBox2Click(s); };
  Image1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    Image1MouseDown(s, b, sh, x, y);
  };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

void TImageRepository::FormShow(TObject*) {
  Label4->SetCaption(English() ? "Note: The icon library must be named in English. A maximum of 127 icon files "
                                 "are stored in one icon library."
                               : "注：图标库必须以英文命名，一个图标库中最多存放127张图标文件");
  ApplyImageRepositoryTexts(this);
}

void TImageRepository::FormClose(TObject*, TCloseAction&) { ClearEntries(); }

void TImageRepository::ClearEntries() {
  ListBox1->Clear();
  ListBox2->Clear();
  ColourKeys.clear();  // the keys go with their entries
  SetPickMode(false);
  HidePreview();
}

// KeyPickMode decides whether a click on the preview stores a key; the cursor is only its sign,
// and Image1MouseDown resets the cursor while the mode stays on.
void TImageRepository::SetPickMode(bool on) {
  KeyPickMode = on;
  Image1->SetCursor(on ? crCross : crDefault);
}

void TImageRepository::HidePreview() {
  Image1->Picture()->Clear();
  Image1->Hide();
}

// An empty bitmap hides the preview, so an entry without pixels does not leave the previous
// picture on screen.
void TImageRepository::ShowPreview(const Bitmap& bmp) {
  if (bmp.Empty()) {
    HidePreview();
    return;
  }
  const std::vector<uint8_t> rgba = BitmapToRgba(bmp);
  Image1->Picture()->SetRgba(bmp.width, bmp.height, rgba.data());
  // The control takes the bitmap's exact size, so mouse coordinates in Image1MouseDown are pixel
  // coordinates without any scaling.
  Image1->SetWidth(bmp.width);
  Image1->SetHeight(bmp.height);
  Image1->Show();
}

const ColourKeyRecord* TImageRepository::FindColourKey(int position) const {
  return ::FindColourKey(ColourKeys, position);
}

void TImageRepository::Button1Click(TObject*) {
  ClearEntries();
  if (!OpenPicture->Execute()) return;
  // The page picture's size is the limit for each file. Without a host both limits are 0, so a
  // bitmap with any pixels is refused.
  const int screenW = EditorHost() ? EditorHost()->PagePicture()->Width() : 0;
  const int screenH = EditorHost() ? EditorHost()->PagePicture()->Height() : 0;
  for (int i = 0; i < OpenPicture->Files.Count(); ++i) {
    const std::string path = OpenPicture->Files.Strings(i);
    const std::string name = plat::FileNameOf(path);
    Bitmap bmp;
    LoadBitmapFile(path, &bmp);
    if (bmp.width > screenW || bmp.height > screenH) {
      Say(name + "该文件超出屏幕长或宽", name + "This file is longer or wider than the screen.", "文件选择提示",
          "Tips", 0);
      continue;
    }
    ListBox1->Items()->Add(name);
    ListBox2->Items()->Add(path);
    // The test follows the two Add calls, so the file that reaches the limit is kept: with a limit
    // of 127, i = 126 is listed and the loop then ends.
    if (i >= kLibraryMaxEntries - 1) {
      Say("一个图标库中最多存储127个图标！", "The maximum number of icons stored in an icon library is 127!",
          "创建图标库提醒", "Tips", 0);
      break;
    }
    ShowPreview(bmp);
  }
}

void TImageRepository::ListBox1Click(TObject*) {
  const int at = ListBox1->ItemIndex();
  if (at < 0 || at >= ListBox1->Items()->Count()) return;
  const std::string path = at < ListBox2->Items()->Count() ? ListBox2->Items()->Strings(at) : "";
  CheckBox2->SetEnabled(Lower(FileExtensionOf(path)) != ".png");
  SetPickMode(false);
  // Setting the check mark from code can fire CheckBox2Click. With the flag down, that handler
  // neither starts pick mode nor drops the keys of the row just selected.
  FilterClicksEnabled = false;
  CheckBox2->SetChecked(FindColourKey(at) != nullptr);
  FilterClicksEnabled = true;
  if (path.empty()) {
    // The text, not the row, names the library entry: after a move, text 5 in row 2 still shows
    // entry 5.
    const int index = std::atoi(ListBox1->Items()->Strings(at).c_str());
    const std::string ext = FileExtensionOf(SourceLibrary);
    if (ext == ".ilib") ShowIlibEntry(SourceLibrary, index);
    else if (ext == ".ICO") ShowIcoEntry(SourceLibrary, index);
    return;
  }
  Bitmap bmp;
  LoadBitmapFile(path, &bmp);
  ShowPreview(bmp);
}

// Ticking the box only arms the preview; the key itself comes from the next click in
// Image1MouseDown. Unticking removes the row's keys. With no row selected the index is -1, which
// no stored key has, so nothing is dropped.
void TImageRepository::CheckBox2Click(TObject*) {
  if (FilterClicksEnabled) {
    if (CheckBox2->Checked()) {
      SetPickMode(true);  // the pick cursor shows until a colour is picked
    } else {
      DropColourKeys(ListBox1->ItemIndex());
      SetPickMode(false);
    }
  }
  FilterClicksEnabled = true;
}

void TImageRepository::Image1MouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  if (!KeyPickMode || Image1->Picture()->Empty()) return;
  if (x < 0 || y < 0 || x >= Image1->Picture()->Width() || y >= Image1->Picture()->Height()) return;
  const int at = ListBox1->ItemIndex();
  if (at < 0) return;
  // The key is bound to the row's position at this moment; deletion and swapping adjust it later.
  ColourKeys.push_back({at, static_cast<uint32_t>(Image1->Picture()->Pixel(x, y))});
  // Picked: the cursor goes; further clicks still add keys, of which the first counts.
  Image1->SetCursor(crDefault);
}

// Removes every key of the row, because repeated clicks may have stored several; dropping only the
// first would let the next one take effect.
void TImageRepository::DropColourKeys(int at) {
  ColourKeys.erase(std::remove_if(ColourKeys.begin(), ColourKeys.end(),
                                  [at](const ColourKeyRecord& k) { return k.position == at; }),
                   ColourKeys.end());
}

void TImageRepository::Button2Click(TObject*) {
  const int at = ListBox1->ItemIndex();
  if (ListBox1->Items()->Count() == 0 || at < 0) return;
  ListBox1->Items()->Delete(at);
  if (at < ListBox2->Items()->Count()) ListBox2->Items()->Delete(at);
  // The entry's keys go with it; those of the entries below move up with them.
  DropColourKeys(at);
  // With keys at 1, 2 and 4, deleting row 2 drops its key and turns 4 into 3; key 1 stays.
  for (ColourKeyRecord& k : ColourKeys)
    if (k.position > at) --k.position;
  SetPickMode(false);
  HidePreview();
}

// Exchanges rows at and at + 1 in both boxes and in the keys. For at = 2 a key at 2 becomes 3 and
// one at 3 becomes 2; the else keeps a key that has just moved down from being moved back.
void TImageRepository::SwapEntries(int at) {
  for (TListBox* box : {ListBox1, ListBox2}) {
    TStrings* items = box->Items();
    if (at + 1 >= items->Count()) continue;
    const std::string a = items->Strings(at);
    items->SetStrings(at, items->Strings(at + 1));
    items->SetStrings(at + 1, a);
  }
  // Each key follows its entry.
  for (ColourKeyRecord& k : ColourKeys)
    if (k.position == at) k.position = at + 1;
    else if (k.position == at + 1) k.position = at;
}

void TImageRepository::Button3Click(TObject*) {
  const int at = ListBox1->ItemIndex();
  if (at < 1 || at >= ListBox1->Items()->Count()) return;
  SwapEntries(at - 1);
  ListBox1->SetItemIndex(at - 1);
}

void TImageRepository::Button4Click(TObject*) {
  const int at = ListBox1->ItemIndex();
  if (at < 0 || at >= ListBox1->Items()->Count() - 1) return;
  SwapEntries(at);
  ListBox1->SetItemIndex(at + 1);
}

void TImageRepository::Button9Click(TObject*) {
  if (!OpenLib->Execute()) return;
  const std::string path = OpenLib->FileName;
  // SourceLibrary must be kept: rows with an empty path are read from it for previews, and it is
  // handed to the writer.
  SourceLibrary = path;
  Edit1->SetText(plat::FileNameOf(path));
  const std::string ext = FileExtensionOf(path);
  if (ext == ".ilib") {
    LoadIlibList(path, 0);
  } else if (ext == ".ICO") {
    LoadIcoList(path);
    ShowIcoEntry(path, 0);
  }
}

// An unreadable index leaves lists and preview as they were. A library with 3 entries adds the
// texts 0, 1 and 2, each with an empty path.
void TImageRepository::LoadIlibList(const std::string& path, int n) {
  LibraryIndex index;
  if (!ReadLibraryIndex(path, LibraryFormat::kIlib, &index)) return;
  for (int k = 0; k < index.count; ++k) {
    ListBox1->Items()->Add(std::to_string(k));
    ListBox2->Items()->Add("");
  }
  ShowIlibEntry(path, n);
}

void TImageRepository::LoadIcoList(const std::string& path) {
  LibraryIndex index;
  if (!ReadLibraryIndex(path, LibraryFormat::kIco, &index)) return;
  for (int k = 0; k < kIcoSlots; ++k) {
    // A width of 0 marks an unused slot. If slots 0, 2 and 5 are used, the rows read 0, 2 and 5,
    // so a row's text can differ from its position.
    if (index.slots[k].width == 0) continue;
    ListBox1->Items()->Add(std::to_string(k));
    ListBox2->Items()->Add("");
  }
}

void TImageRepository::ShowIlibEntry(const std::string& path, int n) {
  ImageRecord* rec = ReadLibraryEntry(path, LibraryFormat::kIlib, n);
  if (!rec) {
    HidePreview();
    return;
  }
  // The record is turned into a bitmap before ReleaseImage; this method holds it from a non-null
  // read onward and must release it after use.
  ShowPreview(ShownPictureToBitmap(ShowImageRecord(rec)));
  ReleaseImage(&rec);
}

void TImageRepository::ShowIcoEntry(const std::string& path, int n) {
  ImageRecord* rec = ReadLibraryEntry(path, LibraryFormat::kIco, n);
  if (!rec) {
    HidePreview();
    return;
  }
  ShowPreview(Rgb565BEToBitmap(rec));
  ReleaseImage(&rec);
}

// Rows, keys and options are copied into one input, and the free function of the same name does
// the writing. Its messages are shown even when writing failed, since they come before the check
// of result.written.
bool TImageRepository::SaveImageReportery(const std::string& path) {
  LibraryBuildInput input;
  for (int i = 0; i < ListBox1->Items()->Count(); ++i)
    input.entries.push_back({ListBox1->Items()->Strings(i),
                             i < ListBox2->Items()->Count() ? ListBox2->Items()->Strings(i) : std::string()});
  input.sourceLibrary = SourceLibrary;
  input.colourKeys = ColourKeys;
  input.resourceListOnly = CheckBox3->Checked();
  input.settingsFolder = EditorHost() ? EditorHost()->SettingsFolderPath : std::string();
  const LibraryWriteResult result = ::SaveImageReportery(path, input);
  EntryCount = result.entries;
  for (const ImageMessage& m : result.messages) Say(m.zh, m.en, "创建图标库提醒", "Tips", 0);
  if (!result.written) {
    Say("图标库文件写入失败！\n" + result.error, "Failed to write the icon library!\n" + result.error,
        "创建图标库提醒", "Tips", 0);
    return false;
  }
  // The icons behind a skipped entry move up by one, so the user learns which pictures are missing.
  const std::string first = input.entries.empty() ? std::string() : input.entries[0].picturePath;
  const bool gif = FileExtensionOf(first) == ".gif";  // then the skipped numbers are its frames
  std::string names;
  // For a GIF, skipped number 3 is reported as the file name followed by #3. Otherwise the number
  // selects an input entry, named by its file or, for a library entry, its text; a number outside
  // the list is shown bare.
  for (int i : result.skipped) {
    std::string name;
    if (gif) name = plat::FileNameOf(first) + " #" + std::to_string(i);
    else if (size_t(i) < input.entries.size())
      name = input.entries[i].picturePath.empty() ? input.entries[i].text
                                                  : plat::FileNameOf(input.entries[i].picturePath);
    else name = std::to_string(i);
    names += (names.empty() ? "" : ", ") + name;
  }
  if (!names.empty())
    Say("以下图片未能加入，其后图标的序号依次前移：" + names,
        "These pictures could not be added; the icons after them move up: " + names, "创建图标库提醒", "Tips", 0);
  return true;
}

void TImageRepository::Button5Click(TObject*) {
  if (!ProjectRootRecord || !EditorHost()) return;
  const std::string name = Edit1->Text();
  // The search starts at 1 so that a leading dot does not count: .ilib alone is refused, a.ilib
  // passes.
  const size_t dot = name.find('.', 1);
  if (name.size() < 2 || dot == std::string::npos || !plat::IsPlainName(name)) {
    Say("请输入以文件名字", "Please enter a file name", "文件保存提醒", "Tips", 0);
    return;
  }
  if (FileExtensionOf(name) != ".ilib") {
    Say("请输入以.ilib的后缀文件名字", "Please enter the name of the suffix file with. ILIB", "文件保存提醒", "Tips",
        0);
    return;
  }
  if (ListBox1->Items()->Count() == 0) {
    Say("列表中无文件，执行保存失败", "No file in the list, execution and save failed", "文件保存提醒", "Tips", 0);
    return;
  }
  if (Say("请确认是否以:" + name + "作为文件名保存？如果相同文件名会进行覆盖！",
          "Please confirm whether to use:" + name + "Save as a file name? If the same file name is overwritten!",
          "文件保存提醒", "Tips", 4) != mrYes)
    return;
  const std::string res = plat::EnsureSlash(EditorHost()->SettingsFolderPath) + "Tarn_Res/";
  plat::CreateFolder(res);
  if (!SaveImageReportery(res + name)) return;  // an unwritten library is not added
  // A resource list is not a library the project can show, so only a built library is added.
  if (!CheckBox1->Checked() || CheckBox3->Checked()) return;
  // Overwriting a library already in the project keeps its existing record; a second one with the
  // same name would list it twice.
  for (ListNode* n = EditorHost()->ImageLibraryList; n; n = n->next)
    if (plat::Utf16ToUtf8(static_cast<CMyImageLib*>(n->data)->FileName) == name) return;
  // The list takes ownership of the new record, which FreeImageLibraryList deletes.
  ListAppend(&EditorHost()->ImageLibraryList, new CMyImageLib{plat::Utf8ToUtf16(name), plat::Utf8ToUtf16(res + name)});
  if (LoadLibra) {
    LoadLibra->ListBox1->Items()->Add(name);
    LoadLibra->UpdateLibraryCombos();
  }
}
