// The download dialog: connects to a panel's serial port at 115200 baud and sends it pictures,
// resource, MP3 and font files, a file name, or commands that delete files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/comm/DownloadSender.h"
#include "platform/vcl/Vcl.h"

class TSendDecData : public TForm {
 public:
  explicit TSendDecData(TComponent* owner);

  TComboBox* ComboBox1;  // port
  TButton* Button1;      // connect
  TShape* Shape3;        // lamp
  TLabel* Label6;        // status
  TButton* Button3;      // 0x92
  TButton* Button4;      // 0x93
  TButton* Button5;      // 0x94
  TButton* Button6;      // 0x95
  TButton* Button7;      // 0x96
  TButton* Button8;      // 0x97
  TButton* Button9;      // 0x98
  TButton* Button10;     // 0x99
  TButton* Button11;     // 0x9A
  TButton* Button12;     // 0x9B
  TButton* Button13;     // 0x9C
  TLabel* Label1;
  TEdit* Edit2;  // picked file's name
  TLabel* Label2;
  TEdit* Edit3;  // its size
  TLabel* Label3;
  TEdit* Edit4;  // its packet count
  TImage* Image1;
  TPanel* Panel1;
  TEdit* Edit1;   // name to send or delete
  TLabel* Label4; // prompt
  TButton* Button14;  // send
  TProgressBar* ProgressBar1;
  TOpenDialog* OpenDialog1;

  void FormShow(TObject* sender);
  void Button1Click(TObject* sender);
  void Button3Click(TObject* sender);
  void Button5Click(TObject* sender);
  void Button6Click(TObject* sender);
  void Button7Click(TObject* sender);
  void Button4Click(TObject* sender);
  void Button8Click(TObject* sender);
  void Button9Click(TObject* sender);
  void Button10Click(TObject* sender);
  void Button11Click(TObject* sender);
  void Button12Click(TObject* sender);
  void Button13Click(TObject* sender);
  void Edit1Change(TObject* sender);
  void Button14Click(TObject* sender);

  // Opens the named port (a device name or path): 1 when open and set up, else 0.
  int OpenComm(const std::string& name);
  // 1 when Edit1 holds text; otherwise tells the user and gives 0.
  int CheckFileName();
  // Sends one file as header and packets; the number of the packet after the last one written.
  uint32_t SendFile(const std::vector<uint8_t>& data, uint8_t command, const std::string& name);

  // The chosen command byte, 0 while none is chosen.
  uint8_t Command() const { return command_; }
  // The name the next frame carries (8-bit text).
  const std::string& NameBuffer() const { return name_; }
  DownloadSender& Sender() { return sender_; }

 private:
  void PickFile(uint8_t command, const char* filter);
  void Choose(uint8_t command, const std::string& prompt);
  void SetLamp(TColor color);
  void ShowNote(const std::string& chinese, const std::string& english);
  void ReportFailure(DownloadSender::SendResult result);

  DownloadSender sender_;
  uint8_t command_ = 0;
  std::vector<uint8_t> file_;
  std::string name_;
};

extern TSendDecData* SendDecData;
