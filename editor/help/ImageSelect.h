// The page picker: thumbnails of every page's picture; a click selects that page.
#pragma once
#include <string>

#include "shared/core/GenericList.h"
#include "platform/vcl/Vcl.h"

class TImageSelect : public TForm {
 public:
  explicit TImageSelect(TComponent* owner);
  ~TImageSelect() override;

  void FormShow(TObject* sender);
  void Image1Click(TObject* sender);
  void Button1Click(TObject* sender);
  void Button2Click(TObject* sender);

  // Read by callers after the dialog closed.
  int Selected = 0;        // 1 when a page was clicked in this showing and not cancelled
  int PageIndex = -1;      // position of the last clicked page; -1 when none this showing
  std::string PageName;    // picture file name, without folder, of the last clicked page

  TScrollBox* ScrollBox1;
  TButton *Button1, *Button2;
  // Thumbnail of page i at 2i, its label at 2i + 1.
  GenericList ThumbnailList = nullptr;

  static constexpr TColor kSkyBlue = 0x00F0CAA6;

 private:
  void ClearThumbnails();
};

extern TImageSelect* ImageSelect;
