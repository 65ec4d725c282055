// The image-library dialog: the project's image libraries in the order of the main window's
// image-library list.
#pragma once
#include <string>
#include <vector>

#include "platform/vcl/Vcl.h"

class TLoadLibra : public TForm {
 public:
  explicit TLoadLibra(TComponent* owner);

  // Frees the main window's image-library list and clears the list box and the thumbnails.
  void ClearLibraries();
  // Adds a thumbnail of every entry of the .ilib (or .ICO) library at `path`.
  void LoadImageLibrary(const std::string& path);
  // Refills the registered image-library combo boxes of the property sheets from the main
  // window's image-library list, keeping each box's selected row where it still exists.
  void UpdateLibraryCombos();

  TListBox* ListBox1;
  TScrollBox* ScrollBox1;  // thumbnails
  std::vector<TImage*> Thumbnails;
  // The property sheets' image-library combo boxes.
  std::vector<TComboBox*> LibraryCombos;
  // Set when a thumbnail was clicked while the browser was shown as a picker.
  int Picked = 0;
  int PickedIcon = -1;
};

extern TLoadLibra* LoadLibra;
