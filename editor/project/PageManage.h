// One page of the open project's UI model.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"

class TMyImage;

// The picture a save left in Tarn_Pic for a page, and the image format and screen size it was
// made for. While the page's picture is still that file, unchanged, and the format and the
// screen size are the same, the next save takes the file again instead of making it anew.
struct SavedPagePicture {
  std::string path;  // in Tarn_Pic; empty until the page is saved
  plat::FileStamp stamp;
  int format = -1, width = 0, height = 0;
};

// The page owns its controls vector, not the controls: whoever removes a page deletes its
// controls first.
class CMyPageManage {
 public:
  std::string PictureFileName;     // no folder; shown in the page list, written into the page record
  std::string PicturePath;         // full path of the picture the canvas shows
  std::vector<TMyImage*> Controls;  // file order of the records
  SavedPagePicture SavedPicture;
  // Page record fields 160..170, in this order.
  int16_t SecondSwitchFlag = 0;
  int16_t SwipeEnabled = 0;
  int16_t SecondSwitchPage1 = -1;
  int16_t SecondSwitchPage2 = -1;
  int16_t SwipeLeftPage = -1;
  int16_t SwipeRightPage = -1;
};
