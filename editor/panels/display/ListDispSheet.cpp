// List display sheet (0x5A22): a table of texts read from variable memory, its size, first
// cell, column width, encoding and flags, colours, fonts and protocol groups.
#include <cstddef>

#include "editor/panels/display/DisplayFields.h"

namespace dsheet {

void BuildListDispSheet(SheetBinder& b) {
  using R = tarn::ListDispRecord;
  HelpButton(b, "Button127");
  b.NameEdit("Edit120", "名称定义", "列表显示", "ListDisp");
  // kVarAddress and kDescriptionPointer are shared field descriptions that other display sheets
  // use too, so these two rows do not go through R.
  b.HexEdit("Edit122", "变量地址(0x)", Hex(kVarAddress, Empty::PutZero));
  b.HexEdit("Edit573", "描述地址(0x)", Hex(kDescriptionPointer));
  // Table size and first cell: 0..20; an emptied edit is not a number.
  auto cell = [](Field f) {
    // Both ends are inclusive: 0 and 20 pass, 21 does not.
    NumberSpec s = AtLeast(Bounded(Number(f, 3, Empty::Refuse), 20), 0);
    // Lifts the digits-only typing rule, so a minus sign can be entered; the lower bound of 0 is
    // what catches a value such as -1.
    s.input = Input::Any;
    return s;
  };
  b.NumberEdit("Edit123", "列数", cell(SHEET_FIELD(R, columns)));
  b.NumberEdit("Edit124", "行数", cell(SHEET_FIELD(R, rows)));
  b.NumberEdit("Edit125", "起始显示列", cell(SHEET_FIELD(R, firstColumn)));
  b.NumberEdit("Edit126", "起始显示行", cell(SHEET_FIELD(R, firstRow)));
  // The limit 127 is 0x7F, the top of the range given in the note below.
  b.NumberEdit("Edit127", "Unit_Data_Num(0x)", Bounded(Number(SHEET_FIELD(R, units), 3, Empty::PutZero), 127));
  b.Note("Label127Note", "0x00-0x7F,当0x00时,表格数据内容存储位置相应后延(TAB_X_Num/2)向上取整个字节地址.");
  // The example packs two one-byte lengths into each address: 7 columns need 7/2 rounded up, 4
  // addresses, so lengths fill 0x1000 to 0x1003 and the text starts at 0x1004.
  b.Note("Label127Example",
         "比如,*VP=0x1000,TAB_X_Star=0x07,那么:0x1000~0x1003    依次存储了第0-6列的表格数据长度,其中1003的低字节未使用."
         "0x1004地址开始存储表格内容. ");
  // The encoding owns bits 0-4 of the flags byte; the three checks own bits 7, 6 and 5.
  b.IndexCombo("ComboBox24", "编码方式", offsetof(R, encoding),
               {"0x00 = 8bit编码", "0x01 = GB2312内码", "0x02 = GBK", "0x03 = BIG5", "0x04 = SJIS",
                "0x05 = UNICODE"},
               0x1F);
  // The masks 0x80, 0x40, 0x20 and the combo's 0x1F add up to 0xFF without overlapping, so the
  // four controls can share one byte. No bit is left for a further flag.
  b.FlagCheck("CheckBox10", "字符间距不自动调整", offsetof(R, encoding), 0x80);
  b.FlagCheck("CheckBox11", "直接变量显示", offsetof(R, encoding), 0x40);
  // Inverted: the box is checked while bit 5 is clear. A byte of 0x02 reads as GBK with a border,
  // and 0x22 as GBK without one.
  b.FlagCheck("CheckBox12", "显示边框", offsetof(R, encoding), 0x20, /*inverted*/ true);
  // The edit is created before its swatch because the swatch is tied to it; both use the same
  // record offset. The text colour below follows the same pattern.
  TEdit* frame = b.HexEdit("Edit128", "边框颜色", Hex(SHEET_FIELD(R, frameColor), Empty::PutZero));
  b.Swatch("Shape7", frame, offsetof(R, frameColor));
  TEdit* text = b.HexEdit("Edit129", "文本颜色", Hex(SHEET_FIELD(R, textColor)));
  b.Swatch("Shape8", text, offsetof(R, textColor));
  // The fonts come before the group panel, whose height follows the project's protocol.
  b.NumberEdit("Edit130", "FONT0", Bounded(Number(SHEET_FIELD(R, font0), 3), 127))->SetHint("范围:0,23~127");
  b.NumberEdit("Edit131", "FONT1", Bounded(Number(SHEET_FIELD(R, font1), 3), 127))->SetHint("范围:0,23~127");
  b.NumberEdit("Edit132", "X方向点阵数", Bounded(Number(SHEET_FIELD(R, charWidth), 3), 255))->SetHint("范围:4~255");
  b.NumberEdit("Edit133", "Y方向点阵数", Bounded(Number(SHEET_FIELD(R, charHeight), 3), 255))->SetHint("范围:4~255");
  // The position in the list is the stored value, so entries here and in the next combo must keep
  // their order: 0 hides, 1 shows.
  b.IndexCombo("ComboBox25", "首列显示控制", offsetof(R, firstColumnShown), {"0x00 首列不显示", "0x01 首列显示"});
  b.IndexCombo("ComboBox26", "首行显示控制", offsetof(R, firstRowShown), {"0x00 首行不显示", "0x01 首行显示"});
  ModbusRules rules;
  rules.stationBound = false;
  // An emptied station edit leaves the stored station number as it was.
  rules.stationEmpty = Empty::Keep;
  rules.spareEmptyPutsZero = true;
  // Designated initializers must follow the order in which the struct declares its members, so a
  // new name goes in at its declared place.
  b.Make<ProtocolGroups>(b, "Panel20",
                         ModbusNames{.group = "GroupBox43", .use = "CheckBox100", .stationVar = "CheckBox83",
                                     .station = "Edit270", .reg = "Edit135", .refresh = "Edit271",
                                     .autoRefresh = "CheckBox46", .spare = "Edit351",
                                     .function = "ComboBox64", .tips = "Button102"},
                         rules,
                         BacnetNames{.group = "GroupBox88", .use = "CheckBox174",
                                     .autoRefresh = "CheckBox173", .refresh = "Edit355",
                                     .tmpl = "ComboBox131", .point = "ComboBox111", .address = "Edit503",
                                     .network = "Edit504", .device = "Edit505", .type = "Edit389",
                                     .id = "Edit390"});
}

}  // namespace dsheet
