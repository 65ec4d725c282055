// A DGUS project folder staged at "tmpEmu\DWIN_SET": start-up builds the run-time model of
// ProjectLoader.h from it (root record with the DGUS flag, page table, touch and display records,
// description-pointer blocks in VarMemory) before it tries the project file.
//
// The folder's lists (fonts, icon files, data files) are kept for the process; the picture list
// lives only while the variable file is parsed. Window thread at start-up, except FindIconLibFile
// and the list readers, which the render code calls later.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "emulator/project/DataFiles.h"

constexpr const char* kDgusFolder = "tmpEmu\\DWIN_SET\\";
// The two configuration files, UTF-8 spellings; the folder may hold them in UTF-8 or GBK bytes.
constexpr const char* kDgusTouchFile = "13触控配置文件.bin";
constexpr const char* kDgusVariableFile = "14变量配置文件.bin";
constexpr int kDgusInitImageNumber = 22;  // the .BIN file that fills VarMemory
constexpr size_t kDgusTouchLine = 16;
constexpr size_t kDgusVariableEntry = 32;

// 0 the DGUS project was built (root record, page table, DGUS flag set, icon reader switched to
// the folder); -1 the folder holds no .bmp and no .jpg (nothing done); otherwise 1 when the
// variable file is missing plus 2 when the touch file is missing or was not read. On a positive
// result the root record is freed (g_ProjectRoot null); the lists, the VarMemory image and a page
// table already built stay until the project loader replaces them.
int ImportDwinSet();

// Builds the page table and the display records from the variable file's bytes: pages of E
// entries (E = 128 with bit 0x10 of the configuration's RC byte, else 64); page i gets the
// picture numbered i and, only with a picture, its display entries. Stores the page count through
// pageCount and as a signed byte at 44 of the root record (when one is loaded). Replaces an earlier
// page table. Uses the picture list of the running import and frees it.
void ParseDwinVariableFile(int* pageCount, const uint8_t* data, size_t size);

// Converts the touch file's entries into touch records of their pages. A page at or beyond the
// table grows it (new pages empty); a line whose byte 1 is 0xFF, a partial line and an entry whose
// lines run past the end stop the parse. Stores one more than the highest page met (0 for none).
void ParseDwinTouchFile(int* pageBound, const uint8_t* data, size_t size);

// Name of the first icon file (.ICO) of the folder with this number; null when none.
const char* FindIconLibFile(int number);
// The same as the icon cache's finder: "" when none.
std::string DgusIconFileName(int number);

// Copies the whole file (a staged path) into VarMemory from byte 0; bytes past the end of
// VarMemory are cut. A file that cannot be read changes nothing.
void LoadVarMemoryImage(const char* path);

// The folder's lists as the import made them, in folder order: fonts (.DZK, then .HZK) for the
// font code (number = leading digits, name = the file name, path empty: the file lies in
// kDgusFolder), icon files (.ICO), data files (.BIN).
const std::vector<FolderEntry>& DgusFontList();
const std::vector<FolderEntry>& DgusIconLibList();
const std::vector<FolderEntry>& DgusFileList();
// Number of pages in the table the import built (it may exceed the root's page count).
int DgusPageTableSize();

// Path (for plat::OpenFile) of the folder's file whose name equals `utf8Name` ignoring ASCII case,
// whether the folder spells it in UTF-8 or in GBK bytes; "" when there is none.
std::string FindDgusFile(const std::string& utf8Name);

// Empties the lists (start of a test or of a new import).
void DgusImportReset();
