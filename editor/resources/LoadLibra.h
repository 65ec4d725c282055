// The image-library dialog: the project's image libraries in the order of the main window's
// image-library list, with a thumbnail of every icon of the selected one. Shown with its list and
// buttons disabled it is the picture picker of the property sheets.
#pragma once
#include <string>
#include <vector>

#include "platform/vcl/Vcl.h"

class TLoadLibra : public TForm {
 public:
  explicit TLoadLibra(TComponent* owner);

  // Frees the main window's image-library list and clears the list box and the thumbnails.
  void ClearLibraries();
  // Replaces the thumbnails by those of the library at `path`: ".ilib" every entry, ".ICO" every
  // used slot, any other extension nothing. A file that cannot be opened leaves them as they are.
  void LoadImageLibrary(const std::string& path);
  void LoadIconLibrary(const std::string& path);
  // Refills the registered image-library combo boxes of the property sheets with the file names
  // of ListBox1, in order, keeping each box's selected row where it still exists.
  void UpdateLibraryCombos();

  // The picture picker of the property sheets. Selects `row` of the library list (a negative row
  // takes the first library when `negativeTakesFirst`, else picks nothing), loads that library,
  // shows the dialog modally with its list and buttons disabled and enables them again. Nothing
  // is shown when the project has no library at that row.
  struct TIconPick {
    bool picked = false;  // a thumbnail was clicked
    int library = -1;     // the row used
    int icon = -1;
    std::string path;     // the library's full path
  };
  TIconPick PickIcon(int row, bool negativeTakesFirst);
  // Empties the registered combo boxes except those of the timer-counter and music player sheets.
  void Clear();
  void RemoveThumbnails();

  void Button1Click(TObject* sender);  // add a library file
  void Button2Click(TObject* sender);  // remove the selected library
  void Button3Click(TObject* sender);  // move up
  void Button4Click(TObject* sender);  // move down
  void ListBox1Click(TObject* sender);
  void ThumbnailClick(TObject* sender);
  void FormShow(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);

  TButton *Button1, *Button2, *Button3, *Button4;
  TListBox* ListBox1;
  TGroupBox* GroupBox1;
  TScrollBox* ScrollBox1;  // thumbnails
  TOpenDialog* OpenDialog1;
  // Thumbnail pictures and their labels, one of each per icon.
  std::vector<TImage*> Thumbnails;
  std::vector<TLabel*> ThumbnailLabels;
  // The property sheets' image-library combo boxes.
  std::vector<TComboBox*> LibraryCombos;
  // A thumbnail was clicked since the dialog was shown, and the icon index it showed (-1 none).
  bool Selected = false;
  int IconIndex = -1;
  // The same pick as the display sheets read it.
  int Picked = 0;
  int PickedIcon = -1;
};

extern TLoadLibra* LoadLibra;
