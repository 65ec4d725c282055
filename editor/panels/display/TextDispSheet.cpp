// Text display sheet (0x5A11): a text variable in its encoding, font pair and glyph sizes.
#include <cstddef>

#include "editor/project/EditorHost.h"
#include "editor/panels/display/DisplayFields.h"

namespace dsheet {

// Builds the rows for the variable address, colour, length, fonts, glyph sizes, gaps and encoding,
// then the Modbus and BACnet panel. Widgets are bound as they are created, and each takes the next
// free position, so the order of the calls is the order on the sheet. Two widgets share the
// encoding byte through separate bit masks. The language of the setup note and the limits of the
// gaps are looked up when needed, not fixed at build time.
void BuildTextDispSheet(SheetBinder& b) {
  using R = tarn::TextDispRecord;
  HelpButton(b, "Button117");
  b.NameEdit("Edit30", "名称定义", "文本变量显示", "TextVarDisp");
  // A new control is placed with these fields zero and draws nothing until they are set.
  TLabel* setNote = b.Note("LabelNewTextDispNote", "新控件须设定：变量地址、显示颜色（深色页面上不用0000）、FONT0/FONT1和X方向点阵数；文字由主机写入变量。");
  // The language flag is read each time the step runs, so the note follows a language change made
  // after the sheet was built.
  b.AddShowStep([setNote] {
    setNote->SetCaption(EditorHost()->LanguageFlag() == 1 ? "A new control needs: its variable address, a colour (not 0000 on a dark page), FONT0/FONT1 and the X dots; the host writes the text into the variable." : "新控件须设定：变量地址、显示颜色（深色页面上不用0000）、FONT0/FONT1和X方向点阵数；文字由主机写入变量。");
  });
  b.HexEdit("Edit568", "描叙地址(0x)", Hex(kDescriptionPointer));
  b.HexEdit("Edit32", "变量地址(0x)", Hex(kVarAddress));
  TEdit* colour = b.HexEdit("Edit33", "显示颜色", Hex(SHEET_FIELD(R, color)));
  b.Swatch("Shape3", colour, offsetof(R, color));
  b.NumberEdit("Edit34", "文本长度", Number(SHEET_FIELD(R, textLength), 4));
  const std::string font0Note = "编码方式为0x01~0x04时ASCII字库位置";
  const std::string font1Note = "编码方式为0x00,0x05,以及0x01~0x04的非ASCII字符使用的字库";
  b.NumberEdit("Edit35", "FONT0", Number(SHEET_FIELD(R, font0), 1))->SetHint(font0Note);
  b.Note("Label35Note", font0Note);
  b.NumberEdit("Edit36", "FONT1", Number(SHEET_FIELD(R, font1), 2))->SetHint(font1Note);
  b.Note("Label36Note", font1Note);
  b.NumberEdit("Edit37", "X方向点阵数", Bounded(Number(SHEET_FIELD(R, charWidth), 4), 255))->SetHint("范围:4~255");
  TEdit* dotsY = b.NumberEdit("Edit38", "Y方向点阵数", Bounded(Number(SHEET_FIELD(R, charHeight), 4), 255));
  dotsY->SetHint("范围:4~255");
  // The Y dots row is hidden, but its edit stays bound to charHeight. The label is a separate
  // widget, found by the edit's name plus "Label", and the negative skip gives the row's 28 pixels
  // back so that the next row closes the gap.
  dotsY->SetVisible(false);
  if (auto* l = b.Container()->Find<TLabel>("Edit38Label")) l->SetVisible(false);
  b.Skip(-28);
  NumberSpec h = Number(SHEET_FIELD(R, hGap), 4, Empty::SetZero);
  // A function rather than a number, because the page picture can have another width by the time a
  // value is checked.
  h.dynamicHigh = [] { return static_cast<long>(EditorHost()->PagePicture()->Width()); };
  b.NumberEdit("Edit39", "水平间隔", h);
  NumberSpec v = Number(SHEET_FIELD(R, vGap), 4);
  v.dynamicHigh = [] { return static_cast<long>(EditorHost()->PagePicture()->Height()); };
  b.NumberEdit("Edit41", "垂直间隔", v);
  // The flag takes bit 0x80 of the encoding byte and the combo below the other seven, mask 0x7F.
  // GBK with the flag set is therefore 0x82, and without it 0x02; the masks must not overlap.
  b.FlagCheck("CheckBox6", "字符间距不自动调整", offsetof(R, encoding), 0x80);
  b.IndexCombo("ComboBox5", "编码方式", offsetof(R, encoding),
               {"0x00 = 8bit编码", "0x01 = GB2312内码", "0x02 = GBK", "0x03 = BIG5", "0x04 = SJIS",
                "0x05 = UNICODE"},
               0x7F);
  ModbusRules rules;
  rules.autoDisablesSpare = 1;
  rules.stationOnlyUnderModbus = true;
  b.Make<ProtocolGroups>(b, "Panel17",
                         ModbusNames{.group = "GroupBox33", .use = "CheckBox91", .stationVar = "CheckBox51",
                                     .station = "Edit252", .reg = "Edit47", .refresh = "Edit253",
                                     .autoRefresh = "CheckBox37", .spare = "Edit339",
                                     .function = "ComboBox55"},
                         rules,
                         BacnetNames{.group = "GroupBox85", .use = "CheckBox168",
                                     .autoRefresh = "CheckBox167", .refresh = "Edit346",
                                     .tmpl = "ComboBox128", .point = "ComboBox108", .address = "Edit494",
                                     .network = "Edit495", .device = "Edit496", .type = "Edit383",
                                     .id = "Edit384"});
}

}  // namespace dsheet
