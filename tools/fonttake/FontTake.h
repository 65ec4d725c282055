// The font extraction tool's window: open a TrueType font, preview a character set in the
// glyph grid, save it as a bitmap font file beside the font's file system root.
#pragma once
#include <string>

#include "platform/vcl/Vcl.h"
#include "tools/fonttake/GlyphRender.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* owner);
  ~TForm1() override;

  void FormCreate(TObject* sender);
  void Button1Click(TObject* sender);
  void RadioButton1Click(TObject* sender);
  void RadioButton3Click(TObject* sender);
  void RadioButton4Click(TObject* sender);
  void RadioButton5Click(TObject* sender);
  void RadioButton7Click(TObject* sender);
  void RadioButton8Click(TObject* sender);
  void RadioButton9Click(TObject* sender);
  void RadioButton10Click(TObject* sender);
  void Button2Click(TObject* sender);
  void Button3Click(TObject* sender);
  void Button5Click(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);

  // The preview of the chosen set into the glyph grid.
  void PrepareFontData();
  // The set the radios name now.
  fonttake::CharSet ChosenSet() const;

  TButton* Button1;
  TLabel* Label4;
  TEdit* Edit1;
  TLabel* Label3;
  TEdit* Edit3;
  TLabel* Label1;
  TEdit* Edit4;
  TLabel* Label9;
  TEdit* Edit2;
  TLabel* Label6;
  TLabel* Label8;
  TSpinEdit* tarNewWid;
  TLabel* Label5;
  TGroupBox* GroupBox3;
  TRadioButton* RadioButton1;
  TRadioButton* RadioButton3;
  TGroupBox* GroupBox4;
  TRadioButton* RadioButton4;
  TRadioButton* RadioButton5;
  TGroupBox* GroupBox5;
  TRadioButton* RadioButton9;
  TRadioButton* RadioButton10;
  TPanel* Panel1;
  TRadioButton* RadioButton7;
  TRadioButton* RadioButton8;
  TMemo* Memo1;
  TLabel* Label2;
  TButton* Button2;
  TButton* Button3;
  TButton* Button5;
  TPageControl* tarPage;
  TTabSheet* TabSheet3;
  TScrollBox* ScrollBox1;
  TImage* tarImage;
  TTabSheet* Tabsheet1;
  TGroupBox* GroupBox1;
  TOpenDialog* OpenDialog;

  // Window state.
  std::string fontPath;      // the chosen font file
  std::string drive;         // root folder of the file system holding it
  std::string langFile;      // the language file; empty: Lang.xml beside the program
  int bitsPerPixel = 8;
  int cellCount = 0;         // cells drawn by the last Chinese preview
  fonttake::FontData fontData;
  fonttake::GlyphGrid grid;  // the glyph grid of the last preview

 private:
  // The choices a preview was made with; saving is offered only while they still hold.
  struct Choices {
    std::string font;
    fonttake::CharSet set = fonttake::CharSet::Ascii;
    int size = 0;
    std::string text;
    bool operator==(const Choices&) const = default;
  };
  Choices CurrentChoices() const;
  // Disables saving when the choices no longer match the grid.
  void ChoicesChanged();
  void ShowGrid();
  void ReleaseGrid();
  bool previewValid_ = false;
  Choices previewed_;
  fonttake::FontFace face_;
};

extern TForm1* Form1;

// The root folder of the file system that holds the path (its mount point); "/" when unknown.
std::string DriveOfPath(const std::string& path);
// The folder a font file is saved into: the drive when it can be written, else the working
// folder (the usual case: the root of a Linux file system belongs to the system).
std::string SaveFolder(const std::string& drive);
// The custom text with surrounding blanks cut, each character once in order of first
// appearance, and "~" removed.
std::u16string NormaliseCustomText(const std::u16string& text);
