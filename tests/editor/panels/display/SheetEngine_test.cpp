// The sheet engine over every built sheet: a show leaves the record and the control as they were
// (apart from the normalisations the sheets declare), every visible widget can be scrolled to
// under every protocol, a sheet writes only a control of its own kind, and the icon slot family
// picks, previews, disables and cancels through the scripted picker.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/dialogs/SheetHelpers.h"
#include "editor/panels/display/SheetBinding.h"
#include "editor/panels/SheetRegistry.h"
#include "editor/resources/GetBACNet.h"
#include "editor/resources/LoadLibra.h"
#include "shared/project/Records.h"
#include "shared/project/TypeCodes.h"
#include "tests/editor/mainwindow/CanvasEditingFixture.h"
#include "tests/editor/project/ProjectFixture.h"
#include "tests/support/RecordLayout.h"

namespace {

using dsheet::GetField;
using dsheet::Width;

std::vector<int> BuiltKinds() {
  int n = 0;
  const dsheet::SheetRow* rows = dsheet::SheetRows(&n);
  std::vector<int> kinds;
  for (int i = 0; i < n; ++i) kinds.push_back(rows[i].kind);
  return kinds;
}

class SheetEngineTest : public canvastest::CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    MainForm->SetLanguageFlag(0);
  }
  void TearDown() override {
    ProjectRootRecord->record.protocol = 0;
    CanvasTest::TearDown();
  }
  static void Show(TMyImage* c) {
    MainForm->SelectedControl = c;
    MainForm->ShowPropertyList(c->TypeCode);
  }
  static std::vector<uint8_t>& Bytes(TMyImage* c) {
    auto& rec = c->DisplayRecord ? c->DisplayRecord : c->TouchRecord ? c->TouchRecord : c->SpecialRecord;
    return rec->bytes;
  }
  // The bytes a sheet edits: the record, or a multi-icon slider's settings.
  static uint8_t* Settings(TMyImage* c) {
    return reinterpret_cast<uint8_t*>(static_cast<tarn::SliderSettings*>(c->IconSlider.get()));
  }
  static std::vector<uint8_t> Snapshot(TMyImage* c) {
    if (!c->IconSlider) return Bytes(c);
    return std::vector<uint8_t>(Settings(c), Settings(c) + sizeof(tarn::SliderSettings));
  }
  static void Restore(TMyImage* c, const std::vector<uint8_t>& b) {
    if (c->IconSlider) std::memcpy(Settings(c), b.data(), sizeof(tarn::SliderSettings));
    else Bytes(c) = b;
  }
};

// Where a record keeps its type code and how long its name field is.
size_t TypeCodeOffset(int kind) { return (kind >> 8) == 0x5A ? 166 : 170; }
size_t NameBytes(int kind) { return (kind >> 8) == 0x5A ? 128 : 120; }

// The sheets without a name edit: password, list selection, MP3 player, file operation, music player.
bool HasNameEdit(int kind) {
  for (int k : {0xFE21, 0xFE11, 0xFE12, 0xFE17, 0xFE20})
    if (kind == k) return false;
  return true;
}

// Bytes a show may store: the clamps the sheets declare (QR module size, dash lengths, pivots).
bool MayNormalise(int kind, size_t offset) {
  if (kind == 0x5A25) return offset >= 184 && offset < 186;
  if (kind == 0x5A21) return offset >= 180 && offset < 184;
  // Pivots beyond the page canvas are stored back clamped to it.
  if (kind == 0x5A05) return offset >= 182 && offset < 186;
  if (kind == 0x5A92)
    return (offset >= 186 && offset < 190) || (offset >= 192 && offset < 196) || (offset >= 198 && offset < 202);
  return false;
}

// Record contents to show: edge and out-of-range values over the whole record.
enum class Fill { Placed, AllFF, Pattern, TouchEdges, BadName };

void Apply(Fill fill, int kind, std::vector<uint8_t>& r) {
  const size_t tc = TypeCodeOffset(kind);
  for (size_t i = 10; i < r.size(); ++i) {
    if (i == tc || i == tc + 1) continue;
    switch (fill) {
      case Fill::AllFF: r[i] = 0xFF; break;
      case Fill::Pattern: r[i] = static_cast<uint8_t>(i * 37 + 11); break;
      default: break;
    }
  }
  if (fill == Fill::TouchEdges) {
    for (auto [off, v] : std::vector<std::pair<size_t, int>>{{186, 200}, {180, 5000 & 0xFF}, {181, 5000 >> 8},
                                                             {207, 2}, {178, 123}, {130, 7}, {131, 0xEE}})
      if (off < r.size() && off != tc && off != tc + 1) r[off] = static_cast<uint8_t>(v);
  }
  if (fill == Fill::BadName) {
    r[10] = 0xC3;  // a lead byte without its continuation
    r[11] = 0x28;
    r[12] = 0;
  } else if (fill != Fill::Placed) {
    std::memcpy(r.data() + 10, "edge\0", 5);
  }
}

TEST_F(SheetEngineTest, ShowLeavesRecordAndControlUnchangedOnEverySheetAndProtocol) {
  const Fill fills[] = {Fill::Placed, Fill::AllFF, Fill::Pattern, Fill::TouchEdges, Fill::BadName};
  TModalScript quiet;  // no show may raise a message; any that does fails here
  quiet.Message([](const TMessageRequest& m) {
    ADD_FAILURE() << "message during a show: " << m.text;
    return mrOk;
  });
  for (int kind : BuiltKinds()) {
    for (int protocol = 0; protocol <= 3; ++protocol) {
      for (Fill fill : fills) {
        SCOPED_TRACE("kind " + std::to_string(kind) + " protocol " + std::to_string(protocol) + " fill " +
                     std::to_string(static_cast<int>(fill)));
        ProjectRootRecord->record.protocol = static_cast<uint32_t>(protocol);
        TMyImage* c = Place(kind, 10, 10, 60, 40);
        ASSERT_NE(c, nullptr);
        std::vector<uint8_t> bytes = Snapshot(c);
        Apply(fill, kind, bytes);
        Restore(c, bytes);
        const size_t icons = c->IconSlider ? c->IconSlider->icons.size() : 0;
        c->KeyControl = 1;
        c->KeyCode = 0x5A;
        c->VoiceControl = 1;
        c->VoiceId = 0x17;
        c->VoiceSegments = 3;
        c->PreviewMode = 0;
        c->PreviewMode2 = 0;
        const std::vector<uint8_t> before = bytes;
        Show(c);
        Show(c);  // a second show from the sheet's own state changes nothing either
        bytes = Snapshot(c);
        ASSERT_EQ(bytes.size(), before.size());
        if (c->IconSlider) EXPECT_EQ(c->IconSlider->icons.size(), icons);
        const char* name = reinterpret_cast<const char*>(before.data() + 10);
        const std::string stored(name, strnlen(name, NameBytes(kind)));
        // A kind without a default name (the dial clock) keeps its name bytes too.
        const tarn::TypeCodeInfo* info = tarn::FindTypeCode(static_cast<uint16_t>(kind));
        const bool nameMayChange = info && info->nameZh && (stored.empty() || !plat::IsUtf8(stored));
        for (size_t i = 0; i < bytes.size(); ++i) {
          if (bytes[i] == before[i]) continue;
          if (nameMayChange && i >= 10 && i < 10 + NameBytes(kind)) continue;
          if (MayNormalise(kind, i)) continue;
          ADD_FAILURE() << "byte " << i << " changed from " << int(before[i]) << " to " << int(bytes[i]);
        }
        EXPECT_EQ(c->KeyControl, 1);
        EXPECT_EQ(c->KeyCode, 0x5A);
        EXPECT_EQ(c->VoiceControl, 1);
        EXPECT_EQ(c->VoiceId, 0x17);
        EXPECT_EQ(c->VoiceSegments, 3);
        EXPECT_EQ(c->PreviewMode, 0);
        EXPECT_EQ(c->PreviewMode2, 0);
        if (nameMayChange && HasNameEdit(kind)) {
          // The default name is the one store a show makes (a kind without one keeps its bytes).
          const char* now = reinterpret_cast<const char*>(bytes.data() + 10);
          EXPECT_TRUE(plat::IsUtf8(std::string(now, strnlen(now, NameBytes(kind)))));
          EXPECT_GT(strnlen(now, NameBytes(kind)), 0u);
        }
      }
    }
  }
}

// Whether `c` and every control inside it lie within their parents and the sheet's visible area.
void ExpectInside(const TControl* c, int x, int y, int width, int height, const std::string& path) {
  const int left = x + c->Left(), top = y + c->Top();
  EXPECT_GE(c->Left(), 0) << path;
  EXPECT_GE(c->Top(), 0) << path;
  EXPECT_LE(left + c->Width(), width) << path;
  EXPECT_LE(top + c->Height(), height) << path;
  const auto* w = dynamic_cast<const TWinControl*>(c);
  if (!w) return;
  for (int i = 0; i < w->ControlCount(); ++i) {
    const TControl* child = w->Controls(i);
    if (!child->Visible()) continue;
    // Each child lies within its parent, and so within the sheet.
    EXPECT_LE(child->Left() + child->Width(), c->Width()) << path + "/" + child->Name();
    EXPECT_LE(child->Top() + child->Height(), c->Height()) << path + "/" + child->Name();
    ExpectInside(child, left, top, width, height, path + "/" + child->Name());
  }
}

TEST_F(SheetEngineTest, EveryVisibleWidgetLiesInsideTheReachablePanel) {
  TPageControl* pages = MainForm->Panel2->Find<TPageControl>("pageControl");
  ASSERT_NE(pages, nullptr);
  for (int kind : BuiltKinds()) {
    for (int protocol = 0; protocol <= 3; ++protocol) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " protocol " + std::to_string(protocol));
      ProjectRootRecord->record.protocol = static_cast<uint32_t>(protocol);
      TMyImage* c = Place(kind, 10, 10, 60, 40);
      Show(c);
      TTabSheet* sheet = MainForm->PropertySheet(kind);
      ASSERT_NE(sheet, nullptr);
      // The sheet's client area inside the page control, and the panel's range reaching it.
      const int width = pages->Width() - 4, height = pages->Height() - pages->TabHeight();
      EXPECT_GE(MainForm->PropertyPanelRange, pages->Top() + pages->Height());
      for (int i = 0; i < sheet->ControlCount(); ++i) {
        const TControl* w = sheet->Controls(i);
        if (w->Visible()) ExpectInside(w, 0, 0, width, height, w->Name());
      }
      // The "?" button at the top right is covered by no other widget.
      for (int i = 0; i < sheet->ControlCount(); ++i) {
        const TControl* help = sheet->Controls(i);
        const auto* button = dynamic_cast<const TButton*>(help);
        if (!button || button->Caption() != "?") continue;
        for (int j = 0; j < sheet->ControlCount(); ++j) {
          const TControl* o = sheet->Controls(j);
          if (o == help || !o->Visible()) continue;
          const bool apart = o->Left() >= help->Left() + help->Width() || help->Left() >= o->Left() + o->Width() ||
                             o->Top() >= help->Top() + help->Height() || help->Top() >= o->Top() + o->Height();
          EXPECT_TRUE(apart) << o->Name() << " covers the help button";
        }
      }
      if (kind == 0x5A10) {
        // The leading-zero flag follows the group panel.
        const TControl* panel = sheet->Find<TControl>("Panel16");
        EXPECT_EQ(sheet->Find<TControl>("CheckBox179")->Top(), panel->Top() + panel->Height() + 4);
      }
    }
  }
}

TEST_F(SheetEngineTest, SheetsWriteOnlyControlsOfTheirKind) {
  TMyImage* touch = Place(0xFE0F, 10, 10, 60, 40);
  Show(touch);
  const std::vector<uint8_t> before = Bytes(touch);
  EXPECT_EQ(dsheet::SelectedRecord(0x5A10, 1), nullptr);
  EXPECT_NE(dsheet::SelectedRecord(0xFE0F, 1), nullptr);
  // Edits of other kinds' sheets, set while the touch control is selected.
  struct Case {
    int kind;
    const char* edit;
    const char* text;
  } cases[] = {{0x5A10, "Edit87", "1234"}, {0x5A10, "Edit85", "x"},   {0x5A00, "Edit71", "9"},
               {0x5A13, "Edit453", "7"},   {0xFE05, "Edit196", "12"}, {0xFE02, "Edit172", "5"},
               {0xA501, "Edit444", "33"},  {0xA502, "Edit446", "44"}, {0xA502, "Edit516", "3"},
               // icon sheets
               {0x5A01, "Edit63", "3"},    {0x5A02, "Edit53", "9"},   {0x5A03, "Edit58", "4"},
               {0x5A04, "Edit45", "8"},    {0x5A05, "Edit79", "5"},   {0x5A06, "Edit144", "3"},
               {0x5A92, "Edit104", "7"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.edit);
    TEdit* e = MainForm->PropertySheet(k.kind)->Find<TEdit>(k.edit);
    ASSERT_NE(e, nullptr);
    e->SetText(k.text);
  }
  MainForm->PropertySheet(0x5A10)->Find<TCheckBox>("CheckBox179")->SetChecked(true);
  EXPECT_EQ(Bytes(touch), before);
}

TEST_F(SheetEngineTest, SpecialRecordsAreReachedByTheirKind) {
  for (int kind : {0xA501, 0xA505}) {
    SCOPED_TRACE(kind);
    TMyImage* c = Place(kind, 10, 10, 60, 40);
    ASSERT_NE(c->SpecialRecord, nullptr);
    MainForm->SelectedControl = c;
    EXPECT_EQ(dsheet::SelectedRecord(kind, c->SpecialRecord->bytes.size()), c->SpecialRecord->bytes.data());
    EXPECT_EQ(dsheet::SelectedRecord(kind, c->SpecialRecord->bytes.size() + 1), nullptr);
    EXPECT_EQ(dsheet::SelectedRecord(kind == 0xA501 ? 0xA505 : 0xA501, 1), nullptr);
    {
      TSheetShowGuard guard;
      EXPECT_EQ(dsheet::WritableRecord(kind, 1), nullptr);
    }
    EXPECT_NE(dsheet::WritableRecord(kind, 1), nullptr);
  }
}

TEST_F(SheetEngineTest, ASlidersSettingsAreReachedAsItsRecord) {
  TMyImage* c = Place(0xA502, 10, 10, 60, 40);
  ASSERT_NE(c->IconSlider, nullptr);
  MainForm->SelectedControl = c;
  const auto* settings = reinterpret_cast<const uint8_t*>(static_cast<const tarn::SliderSettings*>(c->IconSlider.get()));
  EXPECT_EQ(dsheet::SelectedRecord(0xA502, sizeof(tarn::IconSliderRecord)), settings);
  EXPECT_EQ(dsheet::SelectedRecord(0xA502, sizeof(tarn::IconSliderRecord) + 1), nullptr);
  EXPECT_EQ(dsheet::GetField(settings, offsetof(tarn::IconSliderRecord, areaLibrary), Width::I8), -1);
  // The sheet's edits land in the slider's fields.
  Show(c);
  MainForm->PropertySheet(0xA502)->Find<TEdit>("Edit446")->SetText("12AB");
  EXPECT_EQ(c->IconSlider->head.head.varAddress, 0x12AB);
}

TEST_F(SheetEngineTest, BacnetGroupsListTheTemplateTableAndOnlyLoadedPoints) {
  ProjectRootRecord->record.protocol = 2;
  MainForm->SettingsFolderPath = editortest::TempRoot() + "/bacnet-set/";
  GetBACNet->Templates = {"/elsewhere/points.xls"};
  FillBacnetTemplateBoxes();
  MainForm->BacnetPointRows = 0;
  for (auto& column : MainForm->BacnetPointTable) column.clear();
  struct Case {
    int kind;
    const char* templates;
    const char* points;
  } cases[] = {{0x5A10, "ComboBox127", "ComboBox107"}, {0xFE05, "ComboBox115", "ComboBox95"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    TComboBox* templates = MainForm->PropertySheet(k.kind)->Find<TComboBox>(k.templates);
    ASSERT_EQ(templates->Items()->Count(), 1);
    EXPECT_EQ(templates->Items()->ToVector(), std::vector<std::string>{"points.xls"});
    TMyImage* c = Place(k.kind, 10, 10, 60, 40);
    // The record names template 0, whose workbook is not in the project: the show says so.
    dsheet::SetField(Bytes(c).data(), dsheet::As({k.kind >> 8 == 0x5A ? 138 : 134, Width::I16}, Width::I16), 0);
    const std::vector<uint8_t> before = Bytes(c);
    projecttest::Messages messages;
    Show(c);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].second, "请先将BACNet协议文件文件放入软件位置。");
    EXPECT_EQ(Bytes(c), before);
    EXPECT_EQ(templates->ItemIndex(), 0);
    EXPECT_EQ(MainForm->PropertySheet(k.kind)->Find<TComboBox>(k.points)->Items()->Count(), 0);  // no blank rows
  }
  GetBACNet->Templates.clear();
  FillBacnetTemplateBoxes();
  MainForm->SettingsFolderPath.clear();
}

class IconSlotTest : public SheetEngineTest {
 protected:
  void SetUp() override {
    SheetEngineTest::SetUp();
    path_ = editortest::TempRoot() + "/slots.ilib";
    projecttest::WriteLibrary(path_, 3);
    projecttest::AddLibrary("slots.ilib", path_);
    LoadLibra->UpdateLibraryCombos();
  }
  std::string path_;
};

TEST_F(IconSlotTest, VariableIconSlotsPickPreviewDisableAndCancel) {
  const int kind = 0x5A00;
  TTabSheet* sheet = MainForm->PropertySheet(kind);
  TMyImage* c = Place(kind, 10, 10, 60, 40);
  Show(c);
  TComboBox* library = sheet->Find<TComboBox>("ComboBox16");
  ASSERT_GE(library->Items()->Count(), 1);
  library->SetItemIndex(0);
  library->OnChange(library);
  EXPECT_EQ(Bytes(c)[layout::var_icon::library], 0);

  // Pick: the third thumbnail, with the browser's list and buttons locked while it is open.
  TModalScript script;
  bool locked = false;
  script.Form([&](TForm& f) {
    auto& browser = dynamic_cast<TLoadLibra&>(f);
    locked = !browser.ListBox1->Enabled() && !browser.Button1->Enabled() && !browser.Button4->Enabled();
    EXPECT_EQ(browser.Thumbnails.size(), 3u);
    browser.ThumbnailClick(browser.Thumbnails.at(2));
  });
  sheet->Find<TButton>("Button19")->Click();
  EXPECT_TRUE(locked);
  EXPECT_TRUE(LoadLibra->ListBox1->Enabled());
  EXPECT_TRUE(LoadLibra->Button1->Enabled());
  EXPECT_EQ(sheet->Find<TEdit>("Edit72")->Text(), "2");
  EXPECT_EQ(GetField(Bytes(c).data(), layout::var_icon::iconAtMinimum, Width::I16), 2);

  // Preview: the minimum icon drawn on the canvas; the maximum's preview takes over.
  sheet->Find<TCheckBox>("CheckBox72")->SetChecked(true);
  EXPECT_EQ(c->PreviewMode, 1);
  EXPECT_FALSE(c->Picture()->Empty());
  sheet->Find<TCheckBox>("CheckBox73")->SetChecked(true);
  EXPECT_EQ(c->PreviewMode2, 1);
  EXPECT_EQ(c->PreviewMode, 0);
  EXPECT_FALSE(sheet->Find<TCheckBox>("CheckBox72")->Checked());
  Show(c);
  EXPECT_TRUE(sheet->Find<TCheckBox>("CheckBox73")->Checked());
  EXPECT_EQ(c->PreviewMode2, 1);

  // Cancel: "-1" stored.
  script.Form([](TForm& f) { f.SetModalResult(mrCancel); });
  sheet->Find<TButton>("Button20")->Click();
  EXPECT_EQ(GetField(Bytes(c).data(), layout::var_icon::iconAtMaximum, Width::I16), -1);

  // Disable: -1 stored, the picker and preview off until unticked; not kept over a show.
  script.Form([](TForm& f) { auto& b = dynamic_cast<TLoadLibra&>(f);
    b.ThumbnailClick(b.Thumbnails.at(1)); });
  sheet->Find<TButton>("Button19")->Click();
  EXPECT_EQ(GetField(Bytes(c).data(), layout::var_icon::iconAtMinimum, Width::I16), 1);
  sheet->Find<TCheckBox>("CheckBox115")->SetChecked(true);
  EXPECT_EQ(GetField(Bytes(c).data(), layout::var_icon::iconAtMinimum, Width::I16), -1);
  EXPECT_EQ(sheet->Find<TEdit>("Edit72")->Text(), "-1");
  EXPECT_FALSE(sheet->Find<TButton>("Button19")->Enabled());
  EXPECT_FALSE(sheet->Find<TCheckBox>("CheckBox72")->Enabled());
  Show(c);
  EXPECT_FALSE(sheet->Find<TCheckBox>("CheckBox115")->Checked());
  EXPECT_TRUE(sheet->Find<TButton>("Button19")->Enabled());
  EXPECT_TRUE(script.Done());
}

TEST_F(IconSlotTest, CancelPoliciesAndTheEightBitField) {
  // A slot set of its own on a stand-alone binder: one slot per cancel policy, an 8-bit field.
  TForm form(nullptr, "SlotForm");
  dsheet::SheetBinder b(&form, 0x5A22);
  TComboBox* library = b.LibraryCombo("Lib", "", 179);
  LoadLibra->UpdateLibraryCombos();
  // The combo dies with this test's form: the browser must not refill it afterwards.
  struct Unregister {
    TComboBox* combo;
    ~Unregister() { std::erase(LoadLibra->LibraryCombos, combo); }
  } unregister{library};
  dsheet::IconSlots slots(b, library);
  const dsheet::PickCancel policies[] = {dsheet::PickCancel::StoreMinusOne, dsheet::PickCancel::ShowMinusOne,
                                         dsheet::PickCancel::StoreZero, dsheet::PickCancel::Keep};
  for (int i = 0; i < 4; ++i) {
    dsheet::IconSlotSpec spec;
    spec.edit = "Icon" + std::to_string(i);
    spec.pick = "Pick" + std::to_string(i);
    spec.field = {180 + i, Width::U8};
    spec.cancel = policies[i];
    slots.Add(spec);
  }
  TMyImage* c = Place(0x5A22, 10, 10, 60, 40);
  MainForm->SelectedControl = c;
  uint8_t* r = Bytes(c).data();
  r[179] = 0;
  for (int i = 0; i < 4; ++i) r[180 + i] = 7;
  b.Show();
  TModalScript script;
  for (int i = 0; i < 4; ++i) {
    script.Form([](TForm& f) { f.SetModalResult(mrCancel); });
    slots.Pick(static_cast<size_t>(i));
  }
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(r[180], 255);  // "-1" stored: 255 in a byte, the "none" of an 8-bit icon field
  EXPECT_EQ(slots[0].edit->Text(), "-1");
  EXPECT_EQ(r[181], 7);  // "-1" shown, the field kept
  EXPECT_EQ(slots[1].edit->Text(), "-1");
  EXPECT_EQ(r[182], 0);
  EXPECT_EQ(slots[2].edit->Text(), "0");
  EXPECT_EQ(r[183], 7);  // kept
  EXPECT_EQ(slots[3].edit->Text(), "7");
  script.Form([](TForm& f) {
    auto& browser = dynamic_cast<TLoadLibra&>(f);
    browser.ThumbnailClick(browser.Thumbnails.at(2));
  });
  slots.Pick(3);
  EXPECT_EQ(r[183], 2);
  EXPECT_TRUE(script.Done());
}

}  // namespace
