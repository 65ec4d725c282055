#include "editor/resources/LoadLibra.h"

#include "editor/mainwindow/MainForm.h"
#include "editor/resources/ImageLib.h"

TLoadLibra* LoadLibra = nullptr;

TLoadLibra::TLoadLibra(TComponent* owner) : TForm(owner, "LoadLibra") {
  SetCaption("加载图像库");
  SetClientWidth(760);
  SetClientHeight(520);
  ListBox1 = new TListBox(this, "ListBox1");
  ListBox1->SetBounds(8, 8, 220, 460);
  ScrollBox1 = new TScrollBox(this, "ScrollBox1");
  ScrollBox1->SetBounds(236, 8, 516, 460);
}

void TLoadLibra::ClearLibraries() {
  if (MainForm) FreeImageLibraryList(&MainForm->ImageLibraryList);
  ListBox1->Clear();
  for (TImage* t : Thumbnails) delete t;
  Thumbnails.clear();
}
