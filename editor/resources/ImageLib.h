// One image library of the open project, element of the main window's image-library list.
#pragma once
#include <string>

#include "shared/core/GenericList.h"

class CMyImageLib {
 public:
  std::u16string FileName;  // without folder
  std::u16string FullPath;
};

// Deletes every CMyImageLib of the list, then its nodes; the list becomes empty.
void FreeImageLibraryList(GenericList* list);
