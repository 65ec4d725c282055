#include "editor/panels/display/SetTmemoFile.h"

#include <cmath>
#include <iterator>

#include "editor/lang/DialogTexts.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/VApplication.h"
#include "editor/panels/display/SheetBinding.h"
#include "platform/fs/Fs.h"
#include "platform/fs/SaveFile.h"
#include "platform/text/Text.h"
#include "platform/vcl/Make.h"
#include "shared/project/MemoFileName.h"
#include "shared/project/TypeCodes.h"
#include "shared/richtext/RichText.h"

TSetTmemoFile* SetTmemoFile = nullptr;

namespace {

const char* const kEditorFont = "方正兰亭细黑_GBK";
constexpr int kEditorPoints = 15;

struct SizeName {
  const char* name;
  int points;
};
// A row's position is its combo index. Inserting a row shifts those after it, and the
// constructor's starting index 5, now 18 points, would then pick another size.
constexpr SizeName kSizes[] = {{"五号 ", 10}, {"小四", 12}, {"四号", 14}, {"小三", 15}, {"三号", 16}, {"小二", 18},
                               {"二号", 22},  {"小一", 24}, {"一号", 26}, {"小初", 36}, {"初号", 42}};

// The brush is copied, changed and set back whole, so its other properties stay as they were.
void Paint(TShape* shape, TColor colour) {
  TBrush brush = shape->Brush();
  brush.Color = colour;
  shape->SetBrush(brush);
}

// The editor's paragraphs as the memo's document: GBK texts and font names, RGB565 colours,
// whole points as half points.
tarn::RtfDocument ToDocument(const std::vector<TRichParagraph>& content) {
  tarn::RtfDocument doc;
  for (const TRichParagraph& para : content) {
    tarn::RtfParagraph p;
    for (const TRichSpan& span : para) {
      tarn::RtfRun run;
      const std::string font = plat::Utf8ToGbk(span.fontName);
      // Each font name gets one entry in the document's table, and runs refer to it by index:
      // spans in fonts A, B, A give the indexes 0, 1, 0 and a table of two.
      size_t k = 0;
      while (k < doc.fonts.size() && doc.fonts[k] != font) ++k;
      if (k == doc.fonts.size()) doc.fonts.push_back(font);
      run.font = int(k);
      run.halfPoints = int(std::lround(span.points * 2));
      // Integer arithmetic that drops the remainder: 18 points are 36 half points and give 24,
      // while 10 points are 20 half points and give 13.
      run.size = run.halfPoints * 2 / 3;
      run.hasColour = true;
      run.colour = dsheet::ToRgb565(span.color);
      run.bold = span.bold;
      run.italic = span.italic;
      run.underline = span.underline;
      run.text = plat::Utf8ToGbk(span.text);
      p.runs.push_back(std::move(run));
    }
    doc.paragraphs.push_back(std::move(p));
  }
  return doc;
}

std::vector<TRichParagraph> ToContent(const tarn::RtfDocument& doc) {
  std::vector<TRichParagraph> out;
  for (const tarn::RtfParagraph& p : doc.paragraphs) {
    TRichParagraph para;
    for (const tarn::RtfRun& run : tarn::JoinRuns(doc, p)) {
      TRichSpan span;
      span.text = plat::GbkToUtf8(run.text);
      span.fontName = plat::GbkToUtf8(doc.FontName(run));
      // Divided as floating point so that an odd count keeps its half: 21 half points give 10.5.
      span.points = run.halfPoints / 2.0;
      span.color = run.hasColour ? dsheet::FromRgb565(run.colour) : clBlack;
      span.bold = run.bold != 0;
      span.italic = run.italic != 0;
      span.underline = run.underline != 0;
      para.push_back(std::move(span));
    }
    out.push_back(std::move(para));
  }
  return out;
}

}  // namespace

int SizeItemPoints(int item) {
  // The -1 of a combo with nothing chosen falls outside the range and gives 0, which
  // ComboBox2Change takes as no size to apply.
  return item >= 0 && item < static_cast<int>(std::size(kSizes)) ? kSizes[item].points : 0;
}

TSetTmemoFile::TSetTmemoFile(TComponent* owner) : TForm(owner, "SetTmemoFile") {
  using vcl::Make;
  SetCaption("SetTmemoFile");
  SetClientWidth(595);
  SetClientHeight(405);
  Make<TLabel>(this, "Label1", "字体", 8, 12, 40, 20);
  ComboBox1 = Make<TComboBox>(this, "ComboBox1", "", 48, 8, 160, 24);
  ComboBox1->SetStyle(csDropDownList);
  Make<TLabel>(this, "Label2", "字号", 220, 12, 40, 20);
  ComboBox2 = Make<TComboBox>(this, "ComboBox2", "", 260, 8, 80, 24);
  ComboBox2->SetStyle(csDropDownList);
  for (const SizeName& s : kSizes) ComboBox2->Items()->Add(s.name);
  ComboBox2->SetItemIndex(5);  // "小二"
  Make<TLabel>(this, "Label3", "颜色", 352, 12, 40, 20);
  Shape2 = Make<TShape>(this, "Shape2", "", 392, 8, 32, 24);
  Paint(Shape2, clBlack);
  Button3 = Make<TButton>(this, "Button3", "查看", 440, 8, 60, 26);
  Make<TLabel>(this, "Label4", "当前", 8, 44, 40, 20);
  Edit1 = Make<TEdit>(this, "Edit1", "", 48, 40, 160, 22);
  Edit1->SetReadOnly(true);
  Edit2 = Make<TEdit>(this, "Edit2", "", 260, 40, 80, 22);
  Edit2->SetReadOnly(true);
  Shape1 = Make<TShape>(this, "Shape1", "", 392, 40, 32, 22);
  RichEdit2 = Make<TRichEdit>(this, "RichEdit2", "", 8, 72, 579, 284);
  RichEdit2->SetColor(clWhite);
  Button1 = Make<TButton>(this, "Button1", "取消", 400, 366, 80, 28);
  Button2 = Make<TButton>(this, "Button2", "保存", 500, 366, 80, 28);
  ColorDialog1 = new TColorDialog(this, "ColorDialog1");

  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button3->OnClick = [this](TObject* s) { Button3Click(s); };
  ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
  ComboBox2->OnChange = [this](TObject* s) { ComboBox2Change(s); };
  Shape2->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    Shape2MouseDown(s, b, sh, x, y);
  };
  RichEdit2->OnSelectionChange = [this](TObject* s) { RichEdit2SelectionChange(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
}

void TSetTmemoFile::FormShow(TObject*) {
  // The setter refills the size list, which is read by position; the chosen size stays.
  const int size = ComboBox2->ItemIndex();
  ApplySetTmemoFileTexts(this);
  // The index goes back only if the refilled list still reaches that far; otherwise the selection
  // stays as the refill left it.
  if (size >= 0 && size < ComboBox2->Items()->Count()) ComboBox2->SetItemIndex(size);
}

void TSetTmemoFile::SetEditorFont() { RichEdit2->SetFont(kEditorFont, kEditorPoints, clBlack); }

void TSetTmemoFile::PrepareEditor() {
  RichEdit2->Clear();
  // Appended at every opening, as the list always was.
  for (const std::string& name : ScreenFontNames()) ComboBox1->Items()->Add(name);
  SetEditorFont();
  // Keeps the selected text marked while the focus is in the font and size lists, whose choices
  // apply to it.
  RichEdit2->SetHideSelection(false);
}

std::string TSetTmemoFile::MemoFilePath() const {
  // Asks for a record that holds the whole name field, so that reading the name cannot run past
  // its end.
  const uint8_t* r = dsheet::SelectedRecord(tarn::kMemoTextCode, tarn::kMemoFileNameOffset + tarn::kMemoFileNameSize);
  if (!r || !EditorHost()) return {};
  const std::string name = tarn::MemoFileNameOf(r, tarn::kMemoFileNameOffset + tarn::kMemoFileNameSize);
  // An empty name gives an empty path, not the bare folder: LoadFile and Button2Click both take an
  // empty path as nothing to work on.
  return name.empty() ? std::string() : EditorHost()->SettingsFolderPath + "Tarn_Res/" + name;
}

// False means that the editor was not touched, so with no file on disk it keeps the text it had.
bool TSetTmemoFile::LoadFile(const std::string& path) {
  if (path.empty() || !plat::FileExists(path)) return false;
  RichEdit2->SetContent(ToContent(tarn::ReadRtfFile(path)));
  return true;
}

void TSetTmemoFile::LoadContent() { LoadFile(MemoFilePath()); }

void TSetTmemoFile::Button1Click(TObject*) { Close(); }

void TSetTmemoFile::Button2Click(TObject*) {
  const std::string path = MemoFilePath();
  if (path.empty()) return;
  // Taken once, so the text checked below is the same text that is converted and written.
  const std::vector<TRichParagraph> content = RichEdit2->Content();
  // The file keeps texts and font names in the local code page: characters it cannot carry
  // would come back as '?', so nothing is saved and the dialog stays open with the text.
  std::string uncarried;
  for (const TRichParagraph& para : content)
    for (const TRichSpan& span : para)
      for (const std::string* t : {&span.text, &span.fontName}) {
        std::string dropped;
        plat::KeepGbkChars(*t, &dropped);
        uncarried += dropped;
      }
  if (!uncarried.empty()) return ShowUncarriedChars(uncarried);
  const std::string text = tarn::WriteRtfText(ToDocument(content));
  std::string error;
  plat::CreateFolder(plat::FolderOf(path));  // a project not saved yet may have no Tarn_Res
  if (!plat::SaveWholeFile(path, text.data(), text.size(), &error)) {
    ShowWriteFailure(error);
    return;  // the dialog stays open with the text
  }
  Close();
}

void TSetTmemoFile::Button3Click(TObject*) {
  // Loads the stored file again, which replaces edits not yet saved. The editor's font is set
  // again only after a load that took place.
  if (LoadFile(MemoFilePath())) SetEditorFont();
}

void TSetTmemoFile::ComboBox1Change(TObject*) {
  if (RichEdit2->SelLength() > 0) RichEdit2->SetSelFontName(ComboBox1->Caption());
}

void TSetTmemoFile::ComboBox2Change(TObject*) {
  const int points = SizeItemPoints(ComboBox2->ItemIndex());
  if (RichEdit2->SelLength() > 0 && points > 0) RichEdit2->SetSelSize(points);
}

void TSetTmemoFile::Shape2MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  if (RichEdit2->SelLength() <= 0) return;
  // The picker starts from the colour last chosen here, not from that of the selected text.
  // Cancelling leaves both the shape and the text unchanged.
  ColorDialog1->Color = Shape2->Brush().Color;
  if (!ColorDialog1->Execute()) return;
  Paint(Shape2, ColorDialog1->Color);
  RichEdit2->SetSelColor(ColorDialog1->Color);
}

void TSetTmemoFile::RichEdit2SelectionChange(TObject*) {
  // While a range is selected the three indicators keep the style of the last caret position.
  if (RichEdit2->SelLength() > 0) return;
  Edit1->SetText(RichEdit2->SelFontName());
  // The cast cuts a fraction of a point, so 10.5 is shown as 10.
  Edit2->SetText(std::to_string(int(RichEdit2->SelSize())));
  Paint(Shape1, RichEdit2->SelColor());
}
