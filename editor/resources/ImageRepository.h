// The image library builder: picture files or the entries of an opened library, ordered, with a
// colour key per entry, written as an image library (or a resource list) into the project.
#pragma once
#include <string>
#include <vector>

#include "platform/vcl/Vcl.h"
#include "shared/image/PixelConvert.h"

class TImageRepository : public TForm {
 public:
  explicit TImageRepository(TComponent* owner);

  // Appends one entry per entry of the library (text = its index, no picture file), then shows
  // entry n.
  void LoadIlibList(const std::string& path, int n);
  // Appends one entry per used slot of the icon file (text = slot number, no picture file).
  void LoadIcoList(const std::string& path);
  void ShowIlibEntry(const std::string& path, int n);
  void ShowIcoEntry(const std::string& path, int n);
  // Writes the library of the listed entries (or the resource list) at path.
  // True when the file was written; a failed write and the entries that gave no picture are
  // reported to the user.
  bool SaveImageReportery(const std::string& path);
  // The first colour key of a list position, or null.
  const ColourKeyRecord* FindColourKey(int position) const;
  // Empties both lists with their colour keys and hides the preview.
  void ClearEntries();

  void Button1Click(TObject* sender);  // add pictures
  void Button2Click(TObject* sender);  // delete
  void Button3Click(TObject* sender);  // up
  void Button4Click(TObject* sender);  // down
  void Button5Click(TObject* sender);  // create
  void Button9Click(TObject* sender);  // open a library
  void ListBox1Click(TObject* sender);
  void CheckBox2Click(TObject* sender);
  void Image1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void FormShow(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);

  TCheckBox *CheckBox1, *CheckBox2, *CheckBox3;
  TButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8, *Button9;
  TLabel *Label1, *Label2, *Label3, *Label4;
  TListBox* ListBox1;  // display texts
  TListBox* ListBox2;  // picture paths (hidden), empty for entries of the opened library
  TImage* Image1;      // preview at natural size
  TEdit* Edit1;        // file name of the library to create
  TOpenDialog* OpenPicture;
  TOpenDialog* OpenLib;

  std::string SourceLibrary;
  std::vector<ColourKeyRecord> ColourKeys;
  bool KeyPickMode = false;
  bool FilterClicksEnabled = true;
  int EntryCount = 0;

 private:
  void ShowPreview(const Bitmap& bmp);
  void HidePreview();
  void SwapEntries(int at);
  void SetPickMode(bool on);  // with the preview's pick cursor
  void DropColourKeys(int position);
};

extern TImageRepository* ImageRepository;
