// The files of a user's folder that the editor and the tools read through their windows: the
// project open, the language files, the key-code list, the slider picture list, the media lists,
// the BACnet files, the font manager's table and the .TMK fonts it imports, the rule files of the
// rule editors and the blocks the comm window shows.
//
// The editor's forms are made once per process with an open project under the staging root; each
// input is staged in the place the reader takes it from and read through the reader's own handler,
// with a scripted user that cancels every question.
#include <cstring>
#include <string>

#include "editor/comm/SysSetting.h"
#include "editor/context/EditorPaths.h"
#include "editor/lang/LangFiles.h"
#include "editor/mainwindow/EditorForms.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/project/EditorHost.h"
#include "editor/resources/AddMediaSet.h"
#include "editor/resources/GetBACNet.h"
#include "editor/resources/GetFontFile.h"
#include "editor/resources/KeyPadSetting.h"
#include "editor/rules/ProtocolCon.h"
#include "fuzz/Fuzz.h"
#include "fuzz/SampleProject.h"
#include "platform/fs/Fs.h"
#include "platform/vcl/Sim.h"
#include "platform/vcl/Vcl.h"
#include "shared/datafiles/BacnetSettingsFile.h"
#include "shared/fonts/FontFile.h"
#include "shared/fonts/FontRes.h"
#include "shared/project/ProjectFile.h"
#include "shared/rules/RuleFile.h"

namespace fuzz {
namespace {

std::string g_editorRoot;  // below the staging root, ends with '/'

std::string Settings() { return g_editorRoot + "proj/Tarn_Set/"; }

// The open project the readers below it take their folder from: no pages, a 480 x 272 screen.
void OpenBaseProject() {
  MainForm->CloseProject();
  MainForm->ReleaseProject();
  ProjectRootRecord = tarn::NewProjectRoot();
  ProjectRootRecord->record.screenWidth = kScreenW;
  ProjectRootRecord->record.screenHeight = kScreenH;
  MainForm->SettingsFolderPath = Settings();
  MainForm->ProjectFilePath = Settings() + "tarnuart.prj";
}

void PrepareEditor() {
  Prepare();
  if (!g_editorRoot.empty()) return;
  g_editorRoot = Root() + "editor/";
  plat::CreateFolder(Settings() + "Tarn_Res");
  plat::CreateFolder(Settings() + "Tarn_BACNet");
  plat::CreateFolder(g_editorRoot + "in");
  EditorPaths().defaultProjectFolder = g_editorRoot + "tarnwork";
  EditorPaths().currentDirectory = g_editorRoot;
  LanguageFolder() = g_editorRoot;
  vcl::EnsureApplication();
  CreateEditorForms();
  OpenBaseProject();
}

// Writes the input to `path`, runs `read` with a user who picks `path` in any open dialog and
// cancels everything else, then removes the file.
template <typename Read>
void ReadThrough(const std::string& path, const uint8_t* data, size_t size, Read read) {
  StageFile(path, data, size);
  {
    TModalScript user;
    for (int i = 0; i < 2; ++i)
      user.Open([path](TOpenDialog& d) {
        d.FileName = path;
        return true;
      });
    read();
  }
  plat::DeleteFile(path);
  vcl::SimProcessEvents();
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// ---- the project file through the editor's open ----

void RunEditorProject(const uint8_t* data, size_t size) {
  PrepareEditor();
  const std::string folder = g_editorRoot + "open/Tarn_Set/";
  plat::CreateFolder(folder);
  // As the editor's open does once the user has answered for the open project: it is closed and
  // released first.
  MainForm->CloseProject();
  MainForm->ReleaseProject();
  ReadThrough(folder + "tarnuart.prj", data, size, [&] { MainForm->OpenProjectFile(folder + "tarnuart.prj"); });
  OpenBaseProject();
}

void SeedsEditorProject(std::vector<Bytes>* out) {
  Prepare();
  out->push_back(SampleProject(1, false));
  out->push_back(SampleProject(2, true));
}

// ---- Lang.xml and Language.ini ----

void RunLang(const uint8_t* data, size_t size) {
  PrepareEditor();
  const bool ini = size > 0 && (data[0] & 1) != 0;
  if (size > 0) ++data, --size;
  const std::string path = g_editorRoot + "in/" + (ini ? "Language.ini" : "Lang.xml");
  ReadThrough(path, data, size, [&] {
    if (ini) {
      TLanguageList list;
      int startup = 0;
      ReadLanguageIni(path, list, startup);
    } else {
      size_t texts = 0;
      ReadLangXml(path, "English", [&](const std::string&, const std::string&) { ++texts; });
    }
  });
}

void SeedsLang(std::vector<Bytes>* out) {
  out->push_back(Text(std::string(1, '\0') +
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n"
                      "<MainForm-N1><Chinese>文件</Chinese><English>File</English></MainForm-N1>\n"
                      "<MainForm-ToolButton1><English>New</English></MainForm-ToolButton1>\n</Language>\n"));
  out->push_back(Text(std::string(1, '\1') + "[Language]\nCount=2\nStartup=1\nName0=中文\nTag0=Chinese\n"
                                              "Name1=English\nTag1=English\n"));
}

// ---- CustomInstruction.ini: read, then saved again ----

void RunKeyCodes(const uint8_t* data, size_t size) {
  PrepareEditor();
  const std::string path = g_editorRoot + "in/CustomInstruction.ini";
  KeyPadSetting->ListView1->Clear();
  ReadThrough(path, data, size, [&] {
    KeyPadSetting->ReadCustomList(path);
    // "保存自定义" writes the list back into the file it came from, keeping the file's other keys.
    std::string error;
    KeyPadSetting->WriteCustomList(path, &error);
  });
  KeyPadSetting->ListView1->Clear();
}

void SeedsKeyCodes(std::vector<Bytes>* out) {
  out->push_back(Text("[DataBase]\naa=3\n00=Start\n10=0x1B\n01=Stop\n11=0x1C\n02=Reset\n12=F0\n[Other]\nk=v\n"));
  out->push_back(Text("[DataBase]\r\naa=2\r\n00=x\r\n10=1\r\n"));
}

// ---- Slider_Res.txt, MediaFile.res and PlayerPara.res, BacNet.res and BacNet.data, fontfile.res ----

enum ResKind : uint8_t { kSliderRes, kMediaList, kPlayerPara, kBacnetNames, kBacnetData, kFontRes, kResKinds };

struct ResFile {
  const char* relative;  // below the settings folder
  void (*read)();
};

const ResFile kResFiles[kResKinds] = {
    {"Tarn_Res/Slider_Res.txt", [] { MainForm->LoadSliderResList(); }},
    {"Tarn_Res/MediaFile.res", [] { AddMediaSet->ReadMediaFileList(); }},
    {"Tarn_Res/PlayerPara.res", [] { AddMediaSet->ReadPlayerPara(); }},
    {"Tarn_BACNet/BacNet.res", [] { LoadBacnetResources(); }},
    {"Tarn_Res/BacNet.data", [] { LoadBacnetResources(); }},
    {"Tarn_Res/fontfile.res", [] { getFontFile->LoadFontResource(); }},
};

void RunResources(const uint8_t* data, size_t size) {
  PrepareEditor();
  if (size == 0) return;
  const ResFile& file = kResFiles[data[0] % kResKinds];
  ReadThrough(Settings() + file.relative, data + 1, size - 1, file.read);
}

void SeedsResources(std::vector<Bytes>* out) {
  auto add = [&](ResKind k, const Bytes& body) {
    Bytes s = {uint8_t(k)};
    s.insert(s.end(), body.begin(), body.end());
    out->push_back(s);
  };
  add(kSliderRes, Text("0_icons.ilib\n1\n2\n3_more.ilib\n"));
  add(kMediaList, Text("a.mp3\r\nb.mp3\r\n"));
  add(kPlayerPara, Bytes{0x10, 0x00, 0x10, 0x02, 0x10, 0x04, 0x10, 0x06, 0x10, 0x08, 0x10, 0x0A, 0x10, 0x0C, 0x10, 0x0E});
  add(kBacnetNames, Text("points.xls\r\nmore.xls\n"));
  add(kBacnetData, Bytes(256, 0x5A));
  Bytes res(fonts::kFontResRecordSize * 2, 0);
  fonts::MakeFontResRecord(res.data(), "0_tarn.DZK", 0, false, nullptr);
  add(kFontRes, res);
}

// ---- a .TMK imported into the font manager, then the resource files made ----

void RunTmkImport(const uint8_t* data, size_t size) {
  PrepareEditor();
  const std::string path = g_editorRoot + "in/1_fuzz.TMK";
  ReadThrough(path, data, size, [] {
    getFontFile->Button6Click(nullptr);
    getFontFile->Button5Click(nullptr);
  });
  // The next input starts from the project's own fonts again.
  plat::DeleteFile(Settings() + "1_fuzz.TMK");
  plat::DeleteFile(Settings() + "Tarn_Res/fontfile.res");
  getFontFile->LoadFontResource();
}

void SeedsTmkImport(std::vector<Bytes>* out) {
  for (uint8_t set : {fonts::kSetAscii, fonts::kSetCustom, uint8_t(0x01), uint8_t(0x0A)}) {
    Bytes tmk = {8, 16, set, 1};
    tmk.resize(4 + 96 * 16, 0);
    for (size_t i = 4; i < tmk.size(); ++i) tmk[i] = uint8_t(i * 13);
    out->push_back(tmk);
  }
}

// ---- TarnProcess.bin through the rule editor's load, then its write list built ----

void RunRuleFile(const uint8_t* data, size_t size) {
  PrepareEditor();
  const std::string path = g_editorRoot + "in/TarnProcess.bin";
  TProtocolCon board(nullptr, TRuleBoardKind::Standalone);
  ReadThrough(path, data, size, [&] {
    board.Button6Click(nullptr);
    TModalScript user;
    user.Save([&](TSaveDialog& d) {
      d.FileName = g_editorRoot + "in/TarnProcess.out";
      return true;
    });
    board.Button5Click(nullptr);
  });
  plat::DeleteFile(g_editorRoot + "in/TarnProcess.out");
}

void SeedsRuleFile(std::vector<Bytes>* out) {
  std::vector<tarn::ProcessRule> rules(3);
  rules[1].condition.actionType = tarn::kRuleSend;
  Bytes f;
  tarn::BuildRuleFile(rules, f);
  out->push_back(f);
}

// ---- the comm window: blocks the serial port hands over, shown as text or hex ----

void RunCommBlocks(const uint8_t* data, size_t size) {
  PrepareEditor();
  // The first byte picks hex or text and the block size.
  if (size == 0) return;
  SysSetting->RadioButton2->SetChecked((data[0] & 1) != 0);
  const size_t block = 1 + (data[0] >> 1);
  ++data, --size;
  for (size_t at = 0; at < size; at += block)
    SysSetting->ReceiveBlock(data + at, std::min(block, size - at));
  SysSetting->Memo1->Lines()->Clear();
  // The events the box's changes posted are handled, as the window's event loop does between two
  // reads (left queued, they grew with every input).
  vcl::SimProcessEvents();
}

void SeedsCommBlocks(std::vector<Bytes>* out) {
  out->push_back(Bytes{0x07, 0x5A, 0xA5, 0x04, 0x83, 0x00, 0x10, 0x01, 0x5A, 0xA5, 0x03, 0x82, 0x00});
  out->push_back(Text(std::string(1, '\x10') + "hello 面板\0tail"));
}


// ---- stress inputs: files whose reading must stay linear in their size ----

using Named = std::vector<std::pair<std::string, Bytes>>;

Named StressKeyCodes() {
  Named out;
  // A count far beyond the keys the file holds, and a file of the largest count with every key.
  out.emplace_back("count-65536-no-keys", Text("[DataBase]\naa=65536\n"));
  std::string all = "[DataBase]\naa=65536\n";
  for (int i = 0; i < 65536; ++i) all += "0" + std::to_string(i) + "=k" + std::to_string(i) + "\n1" + std::to_string(i) + "=" + std::to_string(i % 256) + "\n";
  out.emplace_back("65536-keys", Text(all));
  return out;
}

// A rule file of `count` rules of the condition part alone (an action kind with no stored part).
Bytes RuleFileOf(uint32_t count) {
  Bytes f(tarn::kRuleFileHeaderBytes + size_t(count) * sizeof(tarn::RuleCondition), 0);
  f[0] = uint8_t(count >> 24), f[1] = uint8_t(count >> 16), f[2] = uint8_t(count >> 8), f[3] = uint8_t(count);
  tarn::RuleCondition c{};
  c.actionType = 0xFF;
  for (uint32_t i = 0; i < count; ++i) {
    c.address = 0x1000 + i;
    std::memcpy(&f[tarn::kRuleFileHeaderBytes + size_t(i) * sizeof c], &c, sizeof c);
  }
  return f;
}

Named StressRuleFile() {
  Named out;
  const uint32_t fits = uint32_t((tarn::kRuleFileLimit - tarn::kRuleFileHeaderBytes) / sizeof(tarn::RuleCondition));
  out.emplace_back("rules-within-1MiB", RuleFileOf(fits));
  out.emplace_back("33180-rules", RuleFileOf(33180));
  return out;
}

Named StressResources() {
  Named out;
  std::string list;
  while (list.size() <= (size_t(4) << 20)) list += "0_icons.ilib\n1\n2\n";
  Bytes slider = {uint8_t(kSliderRes)};
  slider.insert(slider.end(), list.begin(), list.end());
  out.emplace_back("slider-list-over-1MiB", slider);
  std::string media;
  for (int i = 0; i < 20000; ++i) media += "song" + std::to_string(i) + ".mp3\r\n";
  Bytes songs = {uint8_t(kMediaList)};
  songs.insert(songs.end(), media.begin(), media.end());
  out.emplace_back("20000-songs", songs);
  return out;
}

Named StressLang() {
  std::string xml = std::string(1, '\0') + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n";
  for (int i = 0; i < 20000; ++i)
    xml += "<MainForm-Label" + std::to_string(i) + "><Chinese>标签</Chinese><English>Label</English></MainForm-Label" +
           std::to_string(i) + ">\n";
  xml += "</Language>\n";
  return {{"20000-keys", Text(xml)}};
}

// The readers fill list views and other widgets a row at a time.
constexpr double kWindowBoundScale = 8;

}  // namespace

extern const Harness kEditorProjectHarness = {"editorproject", RunEditorProject, SeedsEditorProject, PrepareEditor, nullptr, kWindowBoundScale};
extern const Harness kLangHarness = {"lang", RunLang, SeedsLang, PrepareEditor, StressLang, kWindowBoundScale};
extern const Harness kKeyCodesHarness = {"keycodes", RunKeyCodes, SeedsKeyCodes, PrepareEditor, StressKeyCodes, kWindowBoundScale};
extern const Harness kResourcesHarness = {"resources", RunResources, SeedsResources, PrepareEditor, StressResources, kWindowBoundScale};
extern const Harness kTmkImportHarness = {"tmkimport", RunTmkImport, SeedsTmkImport, PrepareEditor, nullptr, kWindowBoundScale};
extern const Harness kRuleFileHarness = {"rulefile", RunRuleFile, SeedsRuleFile, PrepareEditor, StressRuleFile, kWindowBoundScale};
extern const Harness kCommBlocksHarness = {"commblocks", RunCommBlocks, SeedsCommBlocks, PrepareEditor, nullptr, kWindowBoundScale};

}  // namespace fuzz
