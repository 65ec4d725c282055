// The player settings dialog: the project's songs (copied into Tarn_Mp3 and listed in
// MediaFile.res) and the eight variable addresses of the panel's player (PlayerPara.res).
#pragma once
#include <string>

#include "platform/vcl/Vcl.h"

class TAddMediaSet : public TForm {
 public:
  explicit TAddMediaSet(TComponent* owner);

  void FormShow(TObject* sender);
  void ReadPlayerPara();
  void ReadMediaFileList();
  // False (with a message) when the file was not written.
  bool WritePlayerPara();
  bool WriteMediaFileList();
  void Button1Click(TObject* sender);  // add songs
  void Button4Click(TObject* sender);  // delete the selected song
  void Button5Click(TObject* sender);  // save both files
  // Every address edit: hex digits only, an emptied edit reads "0".
  void AddressEditChange(TEdit* edit);

  TLabel* Label2;
  TLabel* Label808;
  TEdit* Edit614;
  TLabel* Label809;
  TEdit* Edit615;
  TLabel* Label811;
  TEdit* Edit617;
  TLabel* Label812;
  TEdit* Edit618;
  TLabel* Label813;
  TEdit* Edit619;
  TLabel* Label817;
  TEdit* Edit623;
  TLabel* Label818;
  TEdit* Edit624;
  TLabel* Label1;
  TEdit* Edit1;
  TListBox* ListBox1;
  TButton* Button1;
  TButton* Button4;
  TButton* Button5;

 private:
  // The eight edits in the file's order.
  TEdit* Addresses(int i) const;
};

extern TAddMediaSet* AddMediaSet;
