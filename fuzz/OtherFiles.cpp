// The other files the editor stages, one per input, read by the start-up and drawn on its pages:
// the DGUS folder, the configuration texts, the data files, the rules, icon libraries, page
// pictures and fonts.
//
// Input: a selector byte (taken modulo the file count), then the file's bytes. The sample
// project, its pictures and its icon library stay staged; the file chosen replaces its own.
#include <cstdio>
#include <iterator>
#include <string>

#include "emulator/project/DgusImport.h"
#include "emulator/state/EmuSettings.h"
#include "emulator/runtime/EmuStartup.h"
#include "emulator/state/EventQueue.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/project/IconLibrary.h"
#include "emulator/render/draw/ScreenImage.h"
#include "emulator/render/draw/ScreenPictures.h"
#include "fuzz/Fuzz.h"
#include "fuzz/SampleProject.h"
#include "platform/fs/Fs.h"
#include "shared/datafiles/InitDataFile.h"
#include "shared/datafiles/ModbusTableFile.h"
#include "shared/datafiles/SaveDataFile.h"
#include "shared/datafiles/TransDataFile.h"
#include "shared/fonts/FontRes.h"
#include "shared/image/ImageLibrary.h"
#include "shared/image/ImageRecord.h"
#include "shared/image/PageExport.h"
#include "shared/rules/RuleFile.h"

namespace fuzz {
namespace {

using namespace tarn;

constexpr const char* kSet = "tmpEmu/Tarn_Set/";
constexpr const char* kRes = "tmpEmu/Tarn_Set/Tarn_Res/";
constexpr const char* kDgus = "tmpEmu/DWIN_SET/";

Bytes IconLibrary(int icons) {
  ImageLibraryWriter w;
  for (int k = 0; k < icons; ++k) {
    ImageRecord* rec = CreatImage(4 + k, 3 + k % 2, 2);
    for (int i = 0; i < rec->size; ++i) rec->cptr[i] = uint8_t(k * 37 + i);
    w.Add(*rec);
    ReleaseImage(&rec);
  }
  return w.Bytes();
}

Bytes AsciiFont() {
  Bytes font(size_t(fonts::AsciiGlyphOffset(17, 0)), 0);
  for (char c : std::string("0123456789ABC"))
    for (int r = 0; r < 16; ++r) font[size_t(fonts::AsciiGlyphOffset(8, uint8_t(c)) + r)] = uint8_t(0x81 << (r % 4));
  return font;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A DGUS variable file entry of 32 bytes: the kind's display record pointing at `vp`.
Bytes DgusDisplay(uint8_t kind, uint16_t sp, uint16_t vp) {
  Bytes e(32, 0);
  e[0] = 0x5A;
  e[1] = kind;
  e[2] = uint8_t(sp >> 8);
  e[3] = uint8_t(sp);
  e[6] = uint8_t(vp >> 8);
  e[7] = uint8_t(vp);
  for (int k = 8; k < 32; ++k) e[size_t(k)] = uint8_t(k * 3);
  return e;
}
// A DGUS touch file line: page, the area, the touch kind flag and type.
Bytes DgusTouch(int page, uint8_t type) {
  Bytes e(16, 0);
  e[1] = uint8_t(page);
  const uint16_t box[4] = {10, 10, 200, 100};
  for (int i = 0; i < 4; ++i) {
    e[size_t(2 + 2 * i)] = uint8_t(box[i] >> 8);
    e[size_t(3 + 2 * i)] = uint8_t(box[i]);
  }
  e[14] = 0xFE;
  e[15] = type;
  return e;
}

struct StagedFile {
  std::string path;  // below the root
  bool dgus;         // staged with a DGUS folder
  Bytes (*seed)();
};

const StagedFile kFiles[] = {
    {std::string(kSet) + "config.txt", false, [] { return Text("RUN=1\nCMD=0\nwidth=480\nheight=272\n"); }},
    {"tmpEmu/dwin_set.txt", false, [] { return Text("RUN=0\nCMD=0\nwidth=800\nheight=480\n"); }},
    {std::string(kDgus) + kDgusVariableFile, true,
     [] {
       Bytes f;
       for (uint8_t kind : {0x00, 0x10, 0x11, 0x20, 0x21, 0x22}) {
         const Bytes e = DgusDisplay(kind, 0xFFFF, uint16_t(0x1000 + kind));
         f.insert(f.end(), e.begin(), e.end());
       }
       return f;
     }},
    {std::string(kDgus) + kDgusTouchFile, true,
     [] {
       Bytes f;
       for (uint8_t type : {0x00, 0x02, 0x05}) {
         const Bytes e = DgusTouch(0, type);
         f.insert(f.end(), e.begin(), e.end());
       }
       return f;
     }},
    {std::string(kDgus) + "22.BIN", true, [] { return Bytes(512, 0x11); }},
    {std::string(kDgus) + "5_icons.ICO", true, [] { return IconLibrary(3); }},
    {std::string(kDgus) + "0_font.DZK", true, AsciiFont},
    {std::string(kRes) + "tarnmodbus.data", false,
     [] {
       ModbusPollRecord r{};
       return BuildModbusTableFile({r, r});
     }},
    {std::string(kRes) + "tarntrans.data", false, [] { return BuildTransDataFile({CDataTrans{}, CDataTrans{}}); }},
    {std::string(kRes) + "tarninit.data", false,
     [] {
       MyDataInit single;
       single.type = kInitSingle;
       single.address = 0x10;
       single.count = 1;
       single.value = 7;
       MyDataInit text;
       text.type = kInitText;
       text.address = 0x20;
       text.payload = {'a', 'b', 'c'};
       text.count = 3;
       return BuildInitDataFile({single, text});
     }},
    {std::string(kRes) + "tarnsave.data", false, [] { return BuildSaveDataFile(SaveSettings{}, {MySaveData{}}); }},
    {std::string(kRes) + "TarnProcess.bin", false,
     [] {
       std::vector<ProcessRule> rules(2);
       rules[1].condition.actionType = kRuleSend;
       Bytes f;
       BuildRuleFile(rules, f);
       return f;
     }},
    {std::string(kRes) + "0_icons.ilib", false, [] { return IconLibrary(6); }},
    // Smaller than the screen, so scaled to it: a screen-sized one would be 391 KB, and as the
    // largest seed it would let every input grow that long (a font table of 2,600 fonts).
    {"tmpEmu/Tarn_Set/Tarn_Pic/0.bmp", false, [] { return PageBmp(0, 160, 90); }},
    {"tmpEmu/Tarn_Set/Tarn_Pic/1.jpg", false, [] { return PageJpeg(1); }},
    {std::string(kSet) + "0_tarn.DZK", false, AsciiFont},
    {std::string(kRes) + "fontfile.res", false,
     [] {
       Bytes f(fonts::kFontResRecordSize * 2, 0);
       fonts::MakeFontResRecord(f.data(), "0_tarn.DZK", 0, false, nullptr);
       return f;
     }},
    {std::string(kRes) + "Slider_Res.txt", false, [] { return Text("0_icons.ilib\n1\n2\n"); }},
    {std::string(kRes) + "icon_lib.res", false,
     [] {
       Bytes f(128, 0);
       const std::string name = "0_icons.ilib";
       std::copy(name.begin(), name.end(), f.begin());
       return f;
     }},
};
constexpr size_t kFileCount = std::size(kFiles);

bool g_staged = false;
// The files of the base staging (project, pictures, icon library), restored after each input.
std::vector<std::pair<std::string, Bytes>> g_base;

void StageBase() {
  if (g_staged) return;
  g_staged = true;
  g_base.emplace_back(kProjectFile, SampleProject(2, true));
  g_base.emplace_back(std::string(kRes) + "0_icons.ilib", IconLibrary(6));
  g_base.emplace_back("tmpEmu/Tarn_Set/Tarn_Pic/0.bmp", PageBmp(0));
  g_base.emplace_back("tmpEmu/Tarn_Set/Tarn_Pic/1.jpg", PageJpeg(1));
  for (const auto& [path, bytes] : g_base) Stage(path, bytes);
}

void Restore(const std::string& path) {
  for (const auto& [base, bytes] : g_base)
    if (base == path) {
      Stage(path, bytes);
      return;
    }
  Unstage(path);
}

// The DGUS folder with its page picture, moved aside while an input stages no DGUS file: moving
// keeps the picture's file as it is, so its decoded copy stays valid for the next DGUS input.
const std::string kDgusAside = "tmpEmu/DWIN_SET.aside/";

void DgusFolder(bool in) {
  static bool made = false;
  if (!made) {
    made = Stage(kDgusAside + "0.bmp", PageBmp(2));
    if (!made) return;
  }
  const std::string from = Root() + (in ? kDgusAside : kDgus), to = Root() + (in ? kDgus : kDgusAside);
  std::rename(from.substr(0, from.size() - 1).c_str(), to.substr(0, to.size() - 1).c_str());
}

bool IsPicture(const std::string& path) { return path.find("/Tarn_Pic/") != std::string::npos; }

void Run(const uint8_t* data, size_t size) {
  BeginInput();
  StageBase();
  if (size == 0) {
    FinishInput();
    return;
  }
  const StagedFile& file = kFiles[data[0] % kFileCount];
  if (file.dgus) DgusFolder(true);
  Stage(file.path, Bytes(data + 1, data + size));
  // A page picture of the input's: the pictures kept are dropped, before and after it (a file
  // rewritten in the same clock tick at the same size would look unchanged).
  if (IsPicture(file.path)) ClearScreenPictures();
  if (file.path == "tmpEmu/dwin_set.txt") {
    // As the program's start: the size it names, when it is a screen size.
    ReadDwinSetTxt();
    if (!ScreenSizeUsable(g_StartSettings.screenWidth, g_StartSettings.screenHeight)) {
      g_StartSettings.screenWidth = kScreenW;
      g_StartSettings.screenHeight = kScreenH;
    }
  }
  StartUp();
  // The icons of the sample library on the page shown again.
  if (!file.dgus) IconLibSetList({"0_icons.ilib"});
  PostEBMessage(nullptr, EB_SHOW_PAGE, 1, 0);
  PostEBMessage(nullptr, EB_TICK, 0, 10);
  HandleEvents(64);
  FinishInput();
  Restore(file.path);
  if (IsPicture(file.path)) ClearScreenPictures();
  if (file.dgus) DgusFolder(false);
}

void Seeds(std::vector<Bytes>* out) {
  Prepare();
  for (size_t i = 0; i < kFileCount; ++i) {
    Bytes s = {uint8_t(i)};
    const Bytes f = kFiles[i].seed();
    s.insert(s.end(), f.begin(), f.end());
    out->push_back(s);
  }
}

}  // namespace

extern const Harness kFilesHarness = {"files", Run, Seeds, nullptr, nullptr, 1, true};

}  // namespace fuzz
