// The rich-text dialog of the memo sheet (form SetTmemoFile, made once at start-up): the user
// writes and styles the memo's text and saves it as the memo's rich-text file in Tarn_Res, under
// the file name of the selected memo. The record is not changed.
#pragma once
#include <string>
#include <vector>

#include "platform/vcl/Vcl.h"

class TSetTmemoFile : public TForm {
 public:
  explicit TSetTmemoFile(TComponent* owner);

  TComboBox* ComboBox1;  // system font names
  TComboBox* ComboBox2;  // size names, read by position
  TShape* Shape2;        // colour of the selection
  TButton* Button3;      // "查看"
  TEdit* Edit1;          // font name at the caret
  TEdit* Edit2;          // size at the caret
  TShape* Shape1;        // colour at the caret
  TRichEdit* RichEdit2;
  TButton* Button1;  // "取消"
  TButton* Button2;  // "保存"
  TColorDialog* ColorDialog1;

  // Empties the editor, appends the system's font names to ComboBox1 and sets the editor's font.
  void PrepareEditor();
  // Loads the selected memo's file into the editor when it exists.
  void LoadContent();
  // The file of the selected memo ("" when no memo with a plain file name is selected).
  std::string MemoFilePath() const;

  void Button1Click(TObject* sender);
  void Button2Click(TObject* sender);
  void Button3Click(TObject* sender);
  void ComboBox1Change(TObject* sender);
  void ComboBox2Change(TObject* sender);
  void FormShow(TObject* sender);  // the texts of the language in use
  void Shape2MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void RichEdit2SelectionChange(TObject* sender);

 private:
  void SetEditorFont();
  bool LoadFile(const std::string& path);
};

// The point size of item `item` of the size list ComboBox2 ("五号 " 10 .. "初号" 42), 0 for none.
int SizeItemPoints(int item);

extern TSetTmemoFile* SetTmemoFile;
