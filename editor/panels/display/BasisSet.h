// The icon settings dialog of the multi-icon slider ("BasisPicSet"): one icon's display and press
// pictures (picture files copied into Tarn_Res, or icon numbers of the slider's image library),
// its page and key value, and in area mode up to 64 touch areas drawn on the icon's picture.
//
// The dialog edits copies: the icon's areas are copied into the slot table when it is loaded and
// "确定" writes everything back at once, after every field was read and every picture copied;
// a conversion error or a picture that cannot be stored leaves the icon as it was. "取消" drops
// the copies. Made once at start-up.
#pragma once
#include <string>
#include <vector>

#include "editor/dialogs/RectBand.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Vcl.h"
#include "shared/project/IconSlider.h"

class TMyImage;

class TBasisSet : public TForm {
 public:
  explicit TBasisSet(TComponent* owner);

  static constexpr int kSlots = tarn::kSliderMaxAreas;

  TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9;
  TEdit *Edit19, *Edit2, *Edit20, *Edit3;  // press, display, page, key (hex)
  TButton *Button3, *Button7, *Button4, *Button5;
  TCheckBox* CheckBox1;                    // area mode
  TGroupBox* GroupBox4;                    // the area rectangle and the area list
  TEdit *Edit6, *Edit7, *Edit8, *Edit9;    // left, top, right, bottom
  TButton *Button12, *Button13, *Button15, *Button16, *Button10, *Button14;
  TListBox* ListBox1;
  TPanel* Panel2;                          // the selected area's settings
  TEdit *Edit1, *Edit4, *Edit10, *Edit5, *Edit11;
  TButton *Button6, *Button8, *Button11, *Button9;
  TCheckBox* CheckBox2;
  TScrollBox* ScrollBox2;
  TImage* Image1;
  TShape* Shape1;
  TShape *tlhandle, *tmhandle, *trhandle, *mlhandle, *mrhandle, *dlhandle, *dmhandle, *drhandle;
  TButton *Button1, *Button2;
  TOpenDialog* OpenDialog;

  // Full paths of the pictures being edited (picked now, or the icon's file in Tarn_Res); empty
  // = none.
  std::string PressPath, DisplayPath;
  // The area slot table: the first ListBox1->Items()->Count() slots are the listed areas.
  std::vector<tarn::TD_IconOperat> Slots;
  // The icon being edited, and the grid whose row `Row` the store rewrites (may be null).
  TMyImage* Control = nullptr;
  int Row = 0;
  TStringGrid* Grid = nullptr;

  // Fills the dialog from icon `row` (1-based) of the control's slider.
  static void LoadIconSettings(TBasisSet* dialog, TMyImage* control, int row);

  void Button1Click(TObject* sender);
  void Button2Click(TObject* sender);
  void Button3Click(TObject* sender);
  void Button7Click(TObject* sender);
  void Button4Click(TObject* sender);
  void Button6Click(TObject* sender);
  void Button8Click(TObject* sender);
  void Button11Click(TObject* sender);
  void CheckBox1Click(TObject* sender);
  void Button12Click(TObject* sender);
  void Button13Click(TObject* sender);
  void Button15Click(TObject* sender);
  void ListBox1Click(TObject* sender);
  void Button16Click(TObject* sender);
  void Edit11Change(TObject* sender);
  void Image1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void Image1MouseMove(TObject* sender, TShiftState shift, int x, int y);
  void Image1MouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void Shape1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void Shape1MouseMove(TObject* sender, TShiftState shift, int x, int y);
  void Shape1MouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void tlhandleMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void HandleMouseMove(band::Handle handle, TShiftState shift, int x, int y);
  void FormShow(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);

  // Hooks of the project lifecycle; the dialog keeps nothing of a project between shows.
  static void ProjectOpened() {}
  static void ProjectClosing() {}
  static void ResetState() {}

 private:
  tarn::TD_MultiIconSlider* Slider() const;
  tarn::TD_IconProp* Icon() const;
  bool FileMode() const;
  std::string ResourceFolder() const;
  void PickPicture(TEdit* edit, std::string* path);
  void PickLibraryIcon(int library, TEdit* edit);
  void ShowIconPicture();
  void ShowArea(const tarn::TD_IconOperat& area);
  void WriteRectEdits();
  void ClampShape();
  int AreaCount() const;

  int pressX_ = 0, pressY_ = 0;
  int handleX_ = 0, handleY_ = 0;
  bool dragging_ = false;
  TShape* handles_[band::kHandleCount];
};

// The file name a picture takes in Tarn_Res: its own for .jpg, .jpeg and .png (any case), else its
// name with the extension replaced by ".jpg" (it is converted).
std::string SliderPictureName(const std::string& sourcePath);
// Puts the picture at `source` into `folder` under SliderPictureName: copied, or converted to a
// JPEG of the highest quality. Nothing is copied when the source already is that file. False with
// *error set when the picture cannot be read or the file cannot be written.
bool StoreSliderPicture(const std::string& source, const std::string& folder, std::string* error);

extern TBasisSet* BasisSet;
