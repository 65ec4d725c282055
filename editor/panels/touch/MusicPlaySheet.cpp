// Music player sheet (0xFE20, TabSheet43 "音乐播放器"): a key of the panel's song player, either the
// play key with a picture per state (play, pause, stop) or one other player function. Each button
// ID is a library icon ("使用图库") or a page number, stored as one byte.
#include <algorithm>
#include <memory>
#include <string>

#include "editor/help/ImageSelect.h"
#include "editor/project/EditorHost.h"
#include "editor/panels/touch/TouchGroups.h"
#include "editor/project/MyImage.h"
#include "editor/project/LibraryEntry.h"
#include "editor/resources/LoadLibra.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

namespace {

using R = tarn::MusicPlayRecord;

struct Row {
  TCheckBox* on = nullptr;  // null on the other-function row
  TEdit* id = nullptr;
  TButton* pick = nullptr;
  TImage* preview = nullptr;
};

// The ID byte of each row: play, pause, stop, other function.
constexpr size_t kButtonByte[4] = {offsetof(R, playIcon), offsetof(R, pauseIcon), offsetof(R, stopIcon),
                                   offsetof(R, otherIcon)};

bool FromLibrary(const uint8_t* r) { return r[offsetof(R, fromLibrary)] != 0; }

// The row's preview: the page's picture in page mode (when the page and its file exist), else none.
void Preview(const Row& row, const uint8_t* r, int id) {
  row.preview->Picture()->Clear();
  if (!FromLibrary(r)) PreviewPage(row.preview, id);
}

}  // namespace

void BuildMusicPlaySheet(SheetBinder& b) {
  HelpButton(b, "Button158");
  b.Into(b.Container(), 36);
  TCheckBox* noEffect = b.FlagCheck("CheckBox189", "无按钮效果", offsetof(R, noEffect));
  TCheckBox* useLib = b.FlagCheck("CheckBox190", "使用图库", offsetof(R, fromLibrary));
  TComboBox* library = b.LibraryCombo("ComboBox113", "", offsetof(R, library));
  library->SetEnabled(false);

  b.Group("GroupBox120", "功能设定", 6 * 44 + 20);
  TWinControl* in = b.Container();
  const std::vector<TRadioButton*> mode =
      b.RadioGroup({"RadioButton52", "RadioButton53"}, {"播放功能设定", "其他功能"}, SHEET_FIELD(R, functionGroup), {1, 0});
  // One button-ID row: an optional state check, "指定", the read-only ID (a byte: a larger number
  // is held at 255) and its preview.
  const auto makeRow = [&b, in](const char* check, const char* caption, int flag, const char* button,
                                const char* label, const char* edit, Field field, const char* image) {
    Row row;
    const int top = b.NextTop();
    if (check) {
      row.on = b.FlagCheck(check, caption, flag);
      row.on->SetBounds(8, top, 60, 20);
      b.Into(in, top);
    }
    row.pick = new TButton(in, button);
    row.pick->SetCaption("指定");
    row.pick->SetBounds(70, top, 40, 22);
    auto* l = new TLabel(in, label);
    l->SetCaption("按钮ID:");
    l->SetBounds(114, top + 4, 44, 16);
    NumberSpec n = Bounded(Number(field, 0), 255);
    n.input = Input::Any;
    row.id = b.NumberEdit(edit, "", n);
    row.id->SetBounds(160, top, 40, 22);
    row.id->SetReadOnly(true);
    row.id->SetText("0");
    row.preview = new TImage(in, image);
    row.preview->SetBounds(206, top, 44, 40);
    row.preview->SetStretch(true);
    b.Into(in, top + 44);
    return row;
  };
  std::vector<Row> rows;
  rows.push_back(makeRow("CheckBox251", "播放", offsetof(R, playOn), "Button111", "Label814", "Edit620",
                         SHEET_FIELD(R, playIcon), "Image38"));
  rows.push_back(makeRow("CheckBox252", "暂停", offsetof(R, pauseOn), "Button112", "Label815", "Edit621",
                         SHEET_FIELD(R, pauseIcon), "Image39"));
  rows.push_back(makeRow("CheckBox253", "停止", offsetof(R, stopOn), "Button113", "Label816", "Edit622",
                         SHEET_FIELD(R, stopIcon), "Image40"));
  b.Label("Label810", "按钮效果:");
  b.Skip(2);
  auto* other = new TComboBox(in, "ComboBox156");
  other->SetBounds(70, b.NextTop() - 2, 180, 22);
  for (const char* s : {"上一曲", "下一曲", "目录循环", "目录顺序", "单曲循环", "随机播放", "音量+", "音量-", "静音"})
    other->Items()->Add(s);
  other->SetItemIndex(0);
  b.Skip(kRow);
  rows.push_back(makeRow(nullptr, "", 0, "Button110", "Label817", "Edit616", SHEET_FIELD(R, otherIcon), "Image37"));
  b.EndGroup();
  other->OnChange = [&b, other](TObject*) {
    if (uint8_t* r = b.Writable(sizeof(R)))
      r[offsetof(R, otherFunction)] = static_cast<uint8_t>(other->ItemIndex() < 0 ? 0 : other->ItemIndex());
  };

  // Enabled states from "无按钮效果" and the function mode together: with no button effect no
  // "指定" button, "使用图库" or library combo is enabled, whichever the mode.
  const auto enable = [noEffect, useLib, library, rows, other, mode] {
    const bool effect = !noEffect->Checked();
    const bool play = mode[0]->Checked();
    useLib->SetEnabled(effect);
    library->SetEnabled(effect && useLib->Checked());
    for (size_t i = 0; i < 3; ++i) {
      rows[i].pick->SetEnabled(effect && play);
      rows[i].on->SetEnabled(play);
    }
    rows[3].pick->SetEnabled(effect && !play);
    other->SetEnabled(!play);
  };
  const auto chain = [](TCheckBox* box, std::function<void()> after) {
    auto stored = box->OnClick;
    box->OnClick = [stored, after](TObject* s) {
      stored(s);
      after();
    };
  };
  chain(noEffect, enable);
  // The IDs change their meaning (icons or pages): none names a page any more.
  chain(useLib, [useLib, library, enable, &b] {
    enable();
    TMyImage* c = b.Control();
    if (c && !dsheet::Showing()) c->ButtonPageNames = {};
  });
  for (TRadioButton* rb : mode) {
    auto stored = rb->OnClick;
    rb->OnClick = [stored, rb, enable](TObject* s) {
      stored(s);
      if (rb->Checked()) enable();
    };
  }
  // Pause and stop exclude each other (a show shows the stored flags as they are).
  chain(rows[1].on, [rows] {
    if (rows[1].on->Checked() && !dsheet::Showing()) rows[2].on->SetChecked(false);
  });
  chain(rows[2].on, [rows] {
    if (rows[2].on->Checked() && !dsheet::Showing()) rows[1].on->SetChecked(false);
  });
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    auto stored = row.id->OnChange;
    row.id->OnChange = [stored, row, &b](TObject* s) {
      stored(s);
      if (const uint8_t* r = b.Record(sizeof(R)); r && !dsheet::Showing()) Preview(row, r, EditNumber(row.id, -1));
    };
    // "指定": a library icon or a page; the ID edit stores it.
    // The picked page's name is the row's own (its byte, not the press effect at 168, follows
    // the page when pages move).
    row.pick->OnClick = [row, i, library, &b](TObject*) {
      const uint8_t* r = b.Record(sizeof(R));
      if (!r || !b.Writable(sizeof(R))) return;
      if (!FromLibrary(r)) {
        if (PickPage(row.id, nullptr) && b.Control())
          b.Control()->ButtonPageNames[i] = PageNameOf(ImageSelect->PageIndex);
        return;
      }
      if (!LoadLibra) return;
      const TLoadLibra::TIconPick pick = LoadLibra->PickIcon(library->ItemIndex(), false);
      if (!pick.picked) return;
      row.id->SetText(std::to_string(pick.icon));
      // Stored even when the edit already showed that number.
      if (uint8_t* w = b.Writable(sizeof(R))) w[kButtonByte[i]] = static_cast<uint8_t>(std::clamp(pick.icon, 0, 255));
      TMyImage* c = b.Control();
      if (c) c->ButtonPageNames[i].clear();
      std::unique_ptr<TPicture> picture = LibraryEntryToPicture(pick.path, pick.icon);
      if (!picture || !c) return;
      c->PreviewLibFile = pick.path;
      c->SetBounds(c->Left(), c->Top(), picture->Width(), picture->Height());
      c->ShowBitmap(*picture);
    };
  }
  enable();

  // After the bound widgets: the mode, the enabled states and the previews.
  b.AddShowStep([&b, mode, rows, enable] {
    const uint8_t* r = b.Record(sizeof(R));
    if (!r) return;
    const bool play = r[offsetof(R, functionGroup)] != 0;
    mode[play ? 0 : 1]->SetChecked(true);
    enable();
    for (size_t i = 0; i < 3; ++i) rows[i].id->SetEnabled(rows[i].on->Checked());
    for (const Row& row : rows) row.preview->Picture()->Clear();
    if (r[offsetof(R, noEffect)] != 0) return;
    if (play) {
      for (size_t i = 0; i < 3; ++i)
        // A page without its picture leaves the ID as it is and the other rows are still shown.
        if (rows[i].on->Checked()) Preview(rows[i], r, EditNumber(rows[i].id, -1));
    } else {
      Preview(rows[3], r, r[offsetof(R, otherIcon)]);
    }
  });
  b.AddShowStep([&b, other] {
    if (const uint8_t* r = b.Record(sizeof(R)))
      other->SetItemIndex(r[offsetof(R, otherFunction)] < other->Items()->Count() ? r[offsetof(R, otherFunction)] : -1);
  });
}

}  // namespace dsheet
