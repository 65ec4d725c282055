// The image-library dialog: the project's image libraries in the order of the main window's
// image-library list.
#pragma once
#include "platform/vcl/Vcl.h"

class TLoadLibra : public TForm {
 public:
  explicit TLoadLibra(TComponent* owner);

  // Frees the main window's image-library list and clears the list box.
  void ClearLibraries();

  TListBox* ListBox1;
};

extern TLoadLibra* LoadLibra;
