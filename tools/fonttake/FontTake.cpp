/*
 * Builds the window and drives one path through it: open a font, preview a character set, save the
 * result. Opening stores the font's path and drive and enables the preview. The preview renders
 * into the grid and fontData, which the form keeps, and notes the choices it was made with. Saving
 * does not render again: it reads the glyphs back out of that grid, so it must follow a successful
 * preview whose choices still hold. ChosenSet and CurrentChoices read the controls afresh on each
 * call.
 */
#include "tools/fonttake/FontTake.h"

#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/fonts/FontFile.h"
#include "tools/fonttake/CodeTables.h"
#include "tools/fonttake/FontLang.h"

TForm1* Form1 = nullptr;

using fonttake::CharSet;

namespace {

const char kNoName[] = "请输入字库字体名称。";
const char kNoId[] = "请输入字库ID识别号。且ID号小于127.";
const char kBadName[] = "字库字体名称不能含有路径字符。";
const char kNoFont[] = "无法打开TTF字体文件：";
const char kNotWritten[] = "无法写入字库文件：";
const char kNoText[] = "自定义文本中没有可提取的字符，请输入自定义文本。";
const char kStalePreview[] = "预览之后更改了字体、字符集、大小或文本，请先预览生成数据。";
const char kNoBlock[] = "malloc srcFileData error!";
const char kNoPixels[] = "malloc srcFileData->pDataBuf error!";
const char kNoRecords[] = "malloc srcFileData->pPropOfChar error!";

// The parent comes first because the radio buttons are grouped by it: those of GroupBox4,
// GroupBox5 and Panel1 are separate choices. A null caption leaves the control's own caption
// alone.
template <class T>
T* Make(TWinControl* parent, const char* name, int left, int top, int width, int height,
        const char* caption = nullptr) {
  T* c = new T(parent, name);
  c->SetBounds(left, top, width, height);
  if (caption) c->SetCaption(caption);
  return c;
}

TLabel* MakeLabel(TWinControl* parent, const char* name, int left, int top, const char* caption) {
  TLabel* l = new TLabel(parent, name);
  l->SetLeft(left);
  l->SetTop(top);
  l->SetCaption(caption);
  return l;
}

// Hexadecimal heads in the window's default font, copied dark pixel by pixel into the grid.
void DrawHead(fonttake::GlyphGrid& grid, int x, int y, char digit) {
  QFont font;
  QFontMetrics fm(font);
  const QString s(QChar::fromLatin1(digit));
  const int w = fm.horizontalAdvance(s) + 2, h = fm.height() + 2;
  QImage img(w, h, QImage::Format_Grayscale8);
  img.fill(255);
  {
    // The block destroys the painter, and so finishes the drawing, before the loops below read the
    // image.
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(0, fm.ascent(), s);
  }
  // White pixels are skipped and the darker of the two values wins, so the soft edge of a head
  // cannot lighten a grid pixel that is already dark.
  for (int j = 0; j < h; ++j) {
    const uchar* row = img.constScanLine(j);
    for (int i = 0; i < w; ++i)
      if (row[i] < 255) grid.Set(x + i, y + j, std::min<uint8_t>(row[i], grid.At(x + i, y + j)));
  }
}

// An empty string passes as well, so the caller has to test for emptiness itself.
bool AllDigits(const std::string& s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// Climbs from the file's folder while the parent lies on the same device, and stops at the last
// folder that does. With a disk mounted at /mnt/usb, the path /mnt/usb/fonts/a.ttf gives /mnt/usb,
// because /mnt has another st_dev.
std::string DriveOfPath(const std::string& path) {
  std::string dir = path;
  size_t cut = dir.find_last_of('/');
  if (cut == std::string::npos)
    dir = ".";
  else
    dir = cut == 0 ? std::string("/") : dir.substr(0, cut);
  // Symbolic links and dots are resolved first, since the loop finds a parent by cutting the
  // string at its last slash, which is only right for a real absolute path. The buffer comes from
  // malloc and is freed once copied.
  char* real = realpath(dir.c_str(), nullptr);
  if (!real) return "/";
  std::string cur = real;
  std::free(real);
  struct stat st;
  if (stat(cur.c_str(), &st) != 0) return "/";
  while (cur != "/") {
    size_t slash = cur.find_last_of('/');
    std::string parent = slash == 0 ? std::string("/") : cur.substr(0, slash);
    struct stat ps;
    if (stat(parent.c_str(), &ps) != 0 || ps.st_dev != st.st_dev) break;
    cur = parent;
  }
  return cur;
}

std::u16string NormaliseCustomText(const std::u16string& text) {
  // Blanks are all code units up to the space, so line breaks and tabs at the ends go too. The
  // text "  A~BA " becomes "AB": the ends are cut, the tilde is dropped and the second A is
  // already in the set.
  size_t b = 0, e = text.size();
  while (b < e && text[b] <= u' ') ++b;
  while (e > b && text[e - 1] <= u' ') --e;
  std::u16string out;
  std::set<std::u16string> seen;
  for (const std::u16string& c : fonttake::SplitCharacters(text.substr(b, e - b))) {
    if (c == u"~" || !seen.insert(c).second) continue;
    out += c;
  }
  return out;
}

TForm1::TForm1(TComponent* owner) : TForm(owner, "FontTake") {
  SetCaption("塔纳字摸提取");
  SetClientWidth(880);
  SetClientHeight(729);
  SetPosition(poScreenCenter);

  Button1 = Make<TButton>(this, "Button1", 10, 10, 160, 28, "打开TTF提取文件");
  Label4 = MakeLabel(this, "Label4", 10, 52, "文件位置：");
  Edit1 = Make<TEdit>(this, "Edit1", 120, 48, 170, 24);
  Label3 = MakeLabel(this, "Label3", 10, 84, "生成字体的名称：");
  Edit3 = Make<TEdit>(this, "Edit3", 120, 80, 170, 24);
  Label1 = MakeLabel(this, "Label1", 10, 116, "生成字体ID号：");
  Edit4 = Make<TEdit>(this, "Edit4", 120, 112, 170, 24);
  Label9 = MakeLabel(this, "Label9", 10, 148, "生成新字体位置文件：");
  Edit2 = Make<TEdit>(this, "Edit2", 10, 168, 280, 24);
  Edit2->SetEnabled(false);
  Label6 = MakeLabel(this, "Label6", 10, 200, "字体位于同盘根目录。名称和ID是必填项。");
  Label8 = MakeLabel(this, "Label8", 10, 232, "字模点阵大小：");
  tarNewWid = Make<TSpinEdit>(this, "tarNewWid", 120, 228, 80, 24);
  // The upper limit equals kMaxGlyphWidth: GenerateChineseFont refuses a larger size, so a wider
  // range here would allow previews that cannot be saved.
  tarNewWid->SetMinValue(4);
  tarNewWid->SetMaxValue(64);
  tarNewWid->SetValue(32);
  Label5 = MakeLabel(this, "Label5", 210, 232, "4-64");

  GroupBox3 = Make<TGroupBox>(this, "GroupBox3", 10, 262, 280, 52, "字体转换格式");
  RadioButton1 = Make<TRadioButton>(GroupBox3, "RadioButton1", 10, 22, 120, 22, "1bit转换");
  RadioButton3 = Make<TRadioButton>(GroupBox3, "RadioButton3", 140, 22, 120, 22, "8bit转换");
  RadioButton3->SetChecked(true);
  RadioButton1->SetEnabled(false);
  GroupBox4 = Make<TGroupBox>(this, "GroupBox4", 10, 320, 280, 52, "生成选择");
  RadioButton4 = Make<TRadioButton>(GroupBox4, "RadioButton4", 10, 22, 120, 22, "ASCII");
  RadioButton5 = Make<TRadioButton>(GroupBox4, "RadioButton5", 140, 22, 120, 22, "中文");
  RadioButton4->SetChecked(true);
  GroupBox5 = Make<TGroupBox>(this, "GroupBox5", 10, 378, 280, 52, "中文编码选择");
  RadioButton9 = Make<TRadioButton>(GroupBox5, "RadioButton9", 10, 22, 120, 22, "GBK312");
  RadioButton10 = Make<TRadioButton>(GroupBox5, "RadioButton10", 140, 22, 120, 22, "GBK");
  RadioButton9->SetChecked(true);
  GroupBox5->SetEnabled(false);
  RadioButton9->SetEnabled(false);
  RadioButton10->SetEnabled(false);
  Panel1 = Make<TPanel>(this, "Panel1", 10, 436, 280, 30);
  Panel1->SetBevelOuter(bvNone);
  RadioButton7 = Make<TRadioButton>(Panel1, "RadioButton7", 10, 4, 120, 22, "全编码库");
  RadioButton8 = Make<TRadioButton>(Panel1, "RadioButton8", 140, 4, 120, 22, "自定义文本");
  RadioButton7->SetChecked(true);
  RadioButton7->SetEnabled(false);
  RadioButton8->SetEnabled(false);
  Memo1 = Make<TMemo>(this, "Memo1", 10, 472, 280, 140);
  Memo1->SetColor(clBtnFace);
  Memo1->SetEnabled(false);
  Label2 = MakeLabel(this, "Label2", 10, 618, "自定义文本内容不超过2000个汉字");
  Label2->Font()->SetColor(clRed);
  Button2 = Make<TButton>(this, "Button2", 10, 646, 135, 30, "预览生成数据");
  Button3 = Make<TButton>(this, "Button3", 155, 646, 135, 30, "保存数据");
  // Both start disabled. Button1Click enables the preview once a font is chosen, and
  // PrepareFontData enables saving once a grid is complete.
  Button2->SetEnabled(false);
  Button3->SetEnabled(false);
  Button5 = Make<TButton>(this, "Button5", 10, 688, 135, 30, "语言切换");

  tarPage = Make<TPageControl>(this, "tarPage", 300, 10, 570, 709);
  TabSheet3 = new TTabSheet(tarPage, "TabSheet3");
  TabSheet3->SetCaption("内容查看");
  ScrollBox1 = new TScrollBox(TabSheet3, "ScrollBox1");
  ScrollBox1->SetAlign(alClient);
  tarImage = new TImage(ScrollBox1, "tarImage");
  tarImage->SetBounds(0, 0, 1, 1);
  Tabsheet1 = new TTabSheet(tarPage, "Tabsheet1");
  Tabsheet1->SetCaption("字模修改");
  GroupBox1 = Make<TGroupBox>(Tabsheet1, "GroupBox1", 10, 10, 540, 200, "字符操作");
  // These labels have no member; the language switch finds them by name, so the names must match
  // kFontKeyControls. The same holds for the controls made from the table below.
  MakeLabel(GroupBox1, "Label7", 10, 24, "宽度：");
  MakeLabel(GroupBox1, "Label10", 120, 24, "高度：");
  struct Named {
    const char* name;
    const char* caption;
    bool radio;
  };
  static const Named kEditControls[] = {
      {"BtWrPoint", "描点", false},    {"BtErPoint", "擦除", false},
      {"BtMovUp", "上移", false},      {"BtMovDown", "下移", false},
      {"BtMovLeft", "左移", false},    {"BtMovRight", "右移", false},
      {"BtMovHor", "抽去行", false},   {"BtInsertHor", "插入行", false},
      {"RadMovUp", "上移", true},      {"RadMovDown", "下移", true},
      {"BtMovVer", "抽去列", false},   {"BtInsertVer", "插入列", false},
      {"RadMovLeft", "左移", true},    {"RadMovRight", "右移", true},
      {"BtClearPt", "清空点", false},  {"BtCopyTo", "复制给", false},
      {"BtSaveChar", "保存", false},   {"BtCancel", "取消", false},
  };
  int k = 0;
  for (const Named& n : kEditControls) {
    // Six controls to a row, 88 pixels apart, with rows 40 apart. BtInsertHor has index 7, so it
    // lies in column 1 of row 1, at x 98 and y 96.
    int x = 10 + (k % 6) * 88, y = 56 + (k / 6) * 40;
    if (n.radio)
      Make<TRadioButton>(GroupBox1, n.name, x, y, 80, 24, n.caption);
    else
      Make<TButton>(GroupBox1, n.name, x, y, 80, 28, n.caption);
    ++k;
  }
  tarPage->SetActivePage(TabSheet3);
  OpenDialog = new TOpenDialog(this, "OpenDialog");

  // Handlers are attached only now, after the initial checks and values are set, so building the
  // window runs none of them.
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
  RadioButton3->OnClick = [this](TObject* s) { RadioButton3Click(s); };
  RadioButton4->OnClick = [this](TObject* s) { RadioButton4Click(s); };
  RadioButton5->OnClick = [this](TObject* s) { RadioButton5Click(s); };
  RadioButton7->OnClick = [this](TObject* s) { RadioButton7Click(s); };
  RadioButton8->OnClick = [this](TObject* s) { RadioButton8Click(s); };
  RadioButton9->OnClick = [this](TObject* s) { RadioButton9Click(s); };
  RadioButton10->OnClick = [this](TObject* s) { RadioButton10Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button3->OnClick = [this](TObject* s) { Button3Click(s); };
  Button5->OnClick = [this](TObject* s) { Button5Click(s); };
  // The ID takes digits only.
  Edit4->OnChange = [this](TObject*) {
    // The text is written back only when filtering changed it, which also ends the recursion
    // should SetText raise this event again.
    std::string t = Edit4->Text(), d;
    for (char c : t)
      if (c >= '0' && c <= '9') d += c;
    if (d != t) Edit4->SetText(d);
  };
  // Any change of the choices leaves the grid of another preview: saving waits for a new one.
  for (TRadioButton* r : {RadioButton4, RadioButton5, RadioButton7, RadioButton8, RadioButton9,
                          RadioButton10}) {
    // The handler assigned above is copied and wrapped, so this loop has to come after those
    // assignments. The radio's own work runs first, then the choices are compared.
    auto click = r->OnClick;
    r->OnClick = [this, click](TObject* s) {
      if (click) click(s);
      ChoicesChanged();
    };
  }
  tarNewWid->OnChange = [this](TObject*) { ChoicesChanged(); };
  Memo1->OnChange = [this](TObject*) { ChoicesChanged(); };
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

// ASCII is the initial choice and renders its whole range of sizes, so the size box stays hidden
// until Chinese is picked.
void TForm1::FormCreate(TObject*) {
  tarNewWid->SetVisible(false);
  Tabsheet1->SetTabVisible(false);
}

void TForm1::Button1Click(TObject*) {
  OpenDialog->Filter = "BIN file|*.ttf;*.ttc";
  if (!OpenDialog->Execute()) return;
  // Stored before ChoicesChanged is called, because the path is one of the compared choices:
  // picking another font must disable saving of the old grid. A cancelled dialog has already
  // returned and changes nothing.
  fontPath = OpenDialog->FileName;
  Edit1->SetText(fontPath);
  drive = DriveOfPath(fontPath);
  ChoicesChanged();
  RadioButton3->SetEnabled(false);
  RadioButton7->SetEnabled(true);
  RadioButton8->SetEnabled(true);
  Memo1->SetEnabled(true);
  Button2->SetEnabled(true);
}

void TForm1::RadioButton1Click(TObject*) { bitsPerPixel = 1; }
void TForm1::RadioButton3Click(TObject*) { bitsPerPixel = 8; }

void TForm1::RadioButton4Click(TObject*) {
  GroupBox5->SetEnabled(false);
  RadioButton9->SetEnabled(false);
  RadioButton10->SetEnabled(false);
  RadioButton7->SetEnabled(false);
  RadioButton8->SetEnabled(false);
  tarNewWid->SetVisible(false);
}

void TForm1::RadioButton5Click(TObject*) {
  GroupBox5->SetEnabled(true);
  RadioButton9->SetEnabled(true);
  RadioButton10->SetEnabled(true);
  RadioButton7->SetEnabled(true);
  RadioButton8->SetEnabled(true);
  tarNewWid->SetVisible(true);
}

void TForm1::RadioButton7Click(TObject*) {
  Memo1->SetEnabled(false);
  Memo1->SetColor(clBtnFace);
  RadioButton4->SetEnabled(true);
  RadioButton5->SetEnabled(true);
  const bool chinese = RadioButton5->Checked();
  RadioButton9->SetEnabled(chinese);
  RadioButton10->SetEnabled(chinese);
}

void TForm1::RadioButton8Click(TObject*) {
  Memo1->SetEnabled(true);
  Memo1->SetColor(clWhite);
  RadioButton4->SetEnabled(false);
  RadioButton5->SetEnabled(false);
  RadioButton9->SetEnabled(false);
  RadioButton10->SetEnabled(false);
}

void TForm1::RadioButton9Click(TObject*) {}
void TForm1::RadioButton10Click(TObject*) {}

// Holds only what affects the chosen set. ASCII ignores the size box, so its size is 0 and turning
// the box does not outdate the preview; the memo counts only for custom text, so editing it leaves
// a GBK preview valid.
TForm1::Choices TForm1::CurrentChoices() const {
  Choices c;
  c.font = fontPath;
  c.set = ChosenSet();
  c.size = c.set == CharSet::Ascii ? 0 : tarNewWid->Value();
  if (c.set == CharSet::Custom) c.text = Memo1->Text();
  return c;
}

// Can only disable. Going back to the previewed choices does not bring the button back;
// PrepareFontData does.
void TForm1::ChoicesChanged() {
  if (previewValid_ && CurrentChoices() == previewed_) return;
  Button3->SetEnabled(false);
}

// The order decides: ASCII wins over the other radios, then the full tables, where RadioButton9
// separates GB2312 from GBK. What is left is custom text.
CharSet TForm1::ChosenSet() const {
  if (RadioButton4->Checked()) return CharSet::Ascii;
  if (RadioButton7->Checked()) return RadioButton9->Checked() ? CharSet::Gb2312 : CharSet::Gbk;
  return CharSet::Custom;
}

void TForm1::ReleaseGrid() {
  grid.Clear();
  tarImage->Picture()->Clear();
  tarImage->SetBounds(0, 0, 1, 1);
}

void TForm1::ShowGrid() {
  if (grid.Empty()) return;
  // QImage wraps the grid's buffer without copying it. The grid's rows have no padding, so the row
  // length is passed explicitly; without it Qt would expect rows aligned to 32 bits and skew
  // widths that are not a multiple of 4.
  QImage view(grid.Data(), grid.Width(), grid.Height(), grid.Width(), QImage::Format_Grayscale8);
  tarImage->Picture()->SetImage(view);
  tarImage->SetBounds(0, 0, grid.Width(), grid.Height());
  ScrollBox1->UpdateRange();
}

void TForm1::Button2Click(TObject*) {
  if (RadioButton8->Checked() && !Memo1->Text().empty()) {
    // The cleaned text is written back to the memo because PrepareFontData and CurrentChoices both
    // read it from there; what is drawn and what is compared later are then the same string.
    std::u16string text = NormaliseCustomText(plat::Utf8ToUtf16(Memo1->Text()));
    Memo1->SetText(plat::Utf16ToUtf8(text));
  }
  // Saving is withdrawn before the grid is released, so every early return from here on, including
  // those in PrepareFontData, leaves nothing that could be saved.
  Button3->SetEnabled(false);
  previewValid_ = false;
  ReleaseGrid();
  // A custom text without characters would make a font without glyphs.
  if (ChosenSet() == CharSet::Custom && Memo1->Text().empty()) {
    ShowMessage(kNoText);
    return;
  }
  PrepareFontData();
}

void TForm1::PrepareFontData() {
  if (!face_.Open(fontPath)) {
    ShowMessage(std::string(kNoFont) + fontPath);
    return;
  }
  fontData = fonttake::FontData{};
  const CharSet set = ChosenSet();
  const int s = tarNewWid->Value();
  // Each renderer returns the number of cells it filled or a negative code for the area it could
  // not allocate. The catch below covers memory that runs out elsewhere in a renderer.
  int cells = -1;
  try {
    switch (set) {
      case CharSet::Ascii:
        cells = fonttake::RenderAsciiGlyphs(grid, fontData, face_);
        break;
      case CharSet::Gb2312:
        cells = fonttake::RenderGb2312Glyphs(grid, fontData, face_, s, [this](int done) {
          Label2->SetCaption(std::to_string(done));
        });
        break;
      case CharSet::Gbk:
        cells = fonttake::RenderGbkGlyphs(grid, fontData, face_, s);
        break;
      case CharSet::Custom:
        cells = fonttake::RenderCustomTextGlyphs(grid, fontData, face_, s,
                                                 plat::Utf8ToUtf16(Memo1->Text()));
        break;
    }
  } catch (const std::bad_alloc&) {
    grid.Clear();
    fontData = fonttake::FontData{};
    ShowMessage(kNoBlock);
    return;
  }
  if (cells < 0) {
    grid.Clear();
    fontData = fonttake::FontData{};
    ShowMessage(cells == fonttake::kNoGlyphRecords ? kNoRecords : kNoPixels);
    return;
  }
  if (set != CharSet::Ascii) {
    // Kept for GenerateChineseFont, which walks exactly this many cells. ASCII saving has a fixed
    // set of cells and does not use it.
    cellCount = cells;
    // The braces matter: with round brackets this line would declare a function taking a function,
    // not a metrics object.
    QFontMetrics fm{QFont()};
    const bool rowHeads = set != CharSet::Custom || RadioButton9->Checked();
    fonttake::DrawTableHeads(grid, s, rowHeads, fm.horizontalAdvance(QStringLiteral("A")),
                             fm.height(), DrawHead);
  }
  ShowGrid();
  // The snapshot is taken only after the grid is complete, and these three lines together make
  // saving possible.
  previewed_ = CurrentChoices();
  previewValid_ = true;
  Button3->SetEnabled(true);
}

void TForm1::Button3Click(TObject*) {
  // Only the grid of the current choices is saved.
  if (!previewValid_ || !(CurrentChoices() == previewed_)) {
    Button3->SetEnabled(false);
    ShowMessage(kStalePreview);
    return;
  }
  // Text that is not empty can still give no cells, when the font loads none of its characters.
  if (ChosenSet() == CharSet::Custom && cellCount == 0) {
    ShowMessage(kNoText);
    return;
  }
  const std::string name = Edit3->Text();
  const std::string id = Edit4->Text();
  if (name.empty()) {
    ShowMessage(kNoName);
    return;
  }
  // Digits only; more than three digits is 127 or more even with leading zeros cut.
  std::string digits = id;
  while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
  // The order keeps std::stoi within one to three digits, so it cannot throw. "0126" is cut to 126
  // and accepted, "127" is refused; the file name below still uses the ID as typed, with its
  // zeros.
  if (id.empty() || !AllDigits(id) || digits.size() > 3 || std::stoi(digits) >= 127) {
    ShowMessage(kNoId);
    return;
  }
  const std::string file = id + "_" + name + ".TMK";
  // The name is typed freely and joined to a folder, so a separator in it would send the file
  // elsewhere. The backslash gets a test of its own.
  if (!plat::IsPlainName(file) || file.find('\\') != std::string::npos) {
    ShowMessage(kBadName);
    return;
  }
  const std::string path = SaveFolder(drive) + file;
  Edit2->SetText(path);
  bool ok;
  if (RadioButton4->Checked())
    ok = fonttake::GenerateAsciiFont(grid, fontData, path);
  else
    ok = fonttake::GenerateChineseFont(grid, fontData, ChosenSet(), cellCount, tarNewWid->Value(),
                                       path);
  if (!ok) ShowMessage(std::string(kNotWritten) + path);
}

// An empty drive counts as "/", and one slash is added where it is missing: "/mnt/usb" becomes
// "/mnt/usb/". The access call asks whether the real user of the process may write there.
std::string SaveFolder(const std::string& drive) {
  std::string root = drive.empty() ? std::string("/") : drive;
  if (root.back() != '/') root += '/';
  if (::access(root.c_str(), W_OK) == 0) return root;
  return plat::CurrentDir();
}

void TForm1::Button5Click(TObject*) {
  // The caption names the language the next press brings, and so doubles as the switch's state:
  // pressing "Chinese" loads Lang_cn and leaves "English" on the button.
  const std::string caption = Button5->Caption();
  std::string tag;
  // The designed caption names neither language: the first press switches to English.
  if (caption == "Chinese") {
    Button5->SetCaption("English");
    tag = "Lang_cn";
  } else {
    Button5->SetCaption("Chinese");
    tag = "Lang_English";
  }
  fonttake::LoadLanguageFile(tag, langFile);
  const fonttake::FontTextTable& table = fonttake::FontTexts();
  for (int i = 0; i < fonttake::kFontKeyCount; ++i) {
    const std::u16string key = u"FontTake-" + plat::Utf8ToUtf16(fonttake::kFontKeyNames[i]);
    // A key no load brought keeps the control's text.
    const std::u16string* text = table.lookup(key);
    // Control and key share the index i but come from different lists. A name that finds no
    // control is passed over, as is a key without a text.
    TControl* c = Find<TControl>(fonttake::kFontKeyControls[i]);
    if (c && text) c->SetCaption(plat::Utf16ToUtf8(*text));
  }
}

void TForm1::FormClose(TObject*, TCloseAction&) {
  Edit1->SetText("");
  ReleaseGrid();
}
