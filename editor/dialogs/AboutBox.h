// The about box: the editor's name, version and rights statement, in the user's language.
#pragma once
#include "platform/vcl/Vcl.h"

class TAboutBox : public TForm {
 public:
  explicit TAboutBox(TComponent* owner);

  void FormShow(TObject* sender);
  void OKButtonClick(TObject* sender);

  TPanel* Panel1;
  TImage* ProgramIcon;
  TLabel* ProductName;
  TLabel* Label1;
  TLabel* Version;
  TLabel* Label2;
  TLabel* Copyright;
  TLabel* Comments;
  TLabel* Label3;
  TButton* OKButton;
};

extern TAboutBox* AboutBox;
