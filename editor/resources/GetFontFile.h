// The font manager dialog getFontFile: the fonts beside the program, the fonts of the project
// (copied into its settings folder), .TMK imports from the font tool, and the project's
// fontfile.res with the gap tables of its low-numbered fonts.
#pragma once
#include <string>
#include <vector>

#include "platform/vcl/Vcl.h"
#include "shared/fonts/FontResFiles.h"

class TgetFontFile : public TForm {
 public:
  explicit TgetFontFile(TComponent* owner);

  // The program folder's fonts into ListBox2 (the list of fonts to add); nothing without a project.
  void ListFontFiles();
  // The project's fonts from Tarn_Res/fontfile.res into ListBox1; empty without a project.
  void CheckFontResource();
  bool LoadFontResource();
  void ShowFontProperties(const fonts::FontResRecord& record);
  void ClearFontProperties();  // the "字体属性" group shows no font
  void FormShow(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);
  void Button1Click(TObject* sender);  // 添加系统字库
  void Button4Click(TObject* sender);  // 删除字库
  void Button6Click(TObject* sender);  // 加载塔纳字库
  void Button5Click(TObject* sender);  // 生成资源文件

  TLabel* Label1;
  TListBox* ListBox2;
  TLabel* Label2;
  TListBox* ListBox1;
  TButton* Button1;
  TButton* Button4;
  TButton* Button6;
  TButton* Button5;
  TGroupBox* GroupBox2;
  TLabel* Label3;
  TEdit* Edit3;
  TLabel* Label4;
  TEdit* Edit1;
  TLabel* Label5;
  TEdit* Edit2;
  TPanel* DepthPanel;  // the bit depth's buttons
  TPanel* SetPanel;    // the character set's buttons
  TRadioButton* RadioButton1;  // 1位字体
  TRadioButton* RadioButton2;  // 8位字体
  TRadioButton* RadioButton3;  // ASCII
  TRadioButton* RadioButton4;  // GB2312
  TRadioButton* RadioButton5;  // GBK
  TRadioButton* RadioButton6;  // CUST
  TCheckBox* CheckBox1;        // 是否采用压缩算法

  std::vector<fonts::FontResRecord> systemFonts;   // beside the program, as ListBox2
  std::vector<fonts::FontResRecord> projectFonts;  // of the project, as ListBox1

 private:
  // The .DZK and then the .TMK files of dir (up to 100 of each) into box and records; a .TMK
  // by its header, as imported from the font tool when `imported`.
  void ListFolderFonts(const std::string& dir, bool imported, TListBox* box,
                       std::vector<fonts::FontResRecord>* records);
};

extern TgetFontFile* getFontFile;
