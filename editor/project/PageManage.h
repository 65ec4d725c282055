// One page of the open project's UI model.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TMyImage;

// The page owns its controls vector, not the controls: whoever removes a page deletes its
// controls first.
class CMyPageManage {
 public:
  std::string PictureFileName;     // no folder; shown in the page list, written into the page record
  std::string PicturePath;         // full path of the picture the canvas shows
  std::vector<TMyImage*> Controls;  // file order of the records
  // Page record fields 160..170, in this order.
  int16_t SecondSwitchFlag = 0;
  int16_t SwipeEnabled = 0;
  int16_t SecondSwitchPage1 = -1;
  int16_t SecondSwitchPage2 = -1;
  int16_t SwipeLeftPage = -1;
  int16_t SwipeRightPage = -1;
};
