// Every property sheet and the function that builds it. A new sheet is a file of its own
// (editor/panels/display/<Name>Sheet.cpp or editor/panels/touch/<Name>Sheet.cpp) defining its
// build function, one declaration and one row here. The stanzas are kept apart by blank lines
// so that sheets added at once merge without touching each other's lines.
#include "editor/panels/SheetRegistry.h"

#include <map>
#include <memory>

#include "editor/panels/display/SheetBinding.h"

namespace dsheet {

// ---- Display sheets (editor/panels/display)

void BuildVarIconSheet(SheetBinder&);

void BuildPicMotionSheet(SheetBinder&);

void BuildSliderBlockSheet(SheetBinder&);

void BuildArtWordSheet(SheetBinder&);

void BuildAnimoIconSheet(SheetBinder&);

void BuildIconRotateSheet(SheetBinder&);

void BuildBitIconSheet(SheetBinder&);

void BuildVarDataSheet(SheetBinder&);

void BuildTextDispSheet(SheetBinder&);

void BuildRtcDisplaySheet(SheetBinder&);

void BuildHexDisplaySheet(SheetBinder&);

void BuildRollDispSheet(SheetBinder&);

void BuildMp3DispSheet(SheetBinder&);

void BuildCountDownSheet(SheetBinder&);

void BuildStaticTextSheet(SheetBinder&);

void BuildCurveSheet(SheetBinder&);

void BuildListDispSheet(SheetBinder&);

void BuildQrCodeSheet(SheetBinder&);

void BuildRtcClockSheet(SheetBinder&);

void BuildBaseGraphicSheet(SheetBinder&);

// ---- Touch sheets (editor/panels/touch)

void BuildBaseTouchSheet(SheetBinder&);

void BuildButtonRetuSheet(SheetBinder&);

void BuildAdjustIncSheet(SheetBinder&);

void BuildDataInputSheet(SheetBinder&);

void BuildPressSyncSheet(SheetBinder&);

void BuildListSelectSheet(SheetBinder&);

void BuildFileOperateSheet(SheetBinder&);

void BuildMp3SetSheet(SheetBinder&);

void BuildMusicPlaySheet(SheetBinder&);

void BuildExpCalcSheet(SheetBinder&);

void BuildPasswordSheet(SheetBinder&);

void BuildPopMenuSheet(SheetBinder&);

void BuildDragAdjustSheet(SheetBinder&);

void BuildRtcSetSheet(SheetBinder&);

void BuildParaSetSheet(SheetBinder&);

void BuildTurnAdjustSheet(SheetBinder&);

void BuildCountTimeSheet(SheetBinder&);

void BuildAsciiInputSheet(SheetBinder&);

void BuildButtonTestSheet(SheetBinder&);

void BuildGbkInputSheet(SheetBinder&);

// ---- Special sheets

void BuildRollSelectSheet(SheetBinder&);

void BuildIconSliderSheet(SheetBinder&);

void BuildMemoSheet(SheetBinder&);

void BuildFloatControlSheet(SheetBinder&);

void BuildPointSwitchSheet(SheetBinder&);

namespace {

// A kind may stand here once only: a second row would replace the first row's binder in the map
// and destroy it, while the show function already handed out still points to it. BuildSheets works
// through the rows from top to bottom.
constexpr SheetRow kRows[] = {
    {0x5A00, BuildVarIconSheet},

    {0x5A01, BuildPicMotionSheet},

    {0x5A02, BuildSliderBlockSheet},

    {0x5A03, BuildArtWordSheet},

    {0x5A04, BuildAnimoIconSheet},

    {0x5A05, BuildIconRotateSheet},

    {0x5A06, BuildBitIconSheet},

    {0x5A10, BuildVarDataSheet},

    {0x5A11, BuildTextDispSheet},

    {0x5A12, BuildRtcDisplaySheet},

    {0x5A13, BuildHexDisplaySheet},

    {0x5A14, BuildRollDispSheet},

    {0x5A15, BuildMp3DispSheet},

    {0x5A16, BuildCountDownSheet},

    {0x5A17, BuildStaticTextSheet},

    {0x5A20, BuildCurveSheet},

    {0x5A21, BuildBaseGraphicSheet},

    {0x5A22, BuildListDispSheet},

    {0x5A25, BuildQrCodeSheet},

    {0x5A92, BuildRtcClockSheet},

    {0xA501, BuildRollSelectSheet},

    {0xA502, BuildIconSliderSheet},

    {0xA503, BuildMemoSheet},

    {0xA504, BuildFloatControlSheet},

    {0xA505, BuildPointSwitchSheet},

    {0xFE00, BuildDataInputSheet},

    {0xFE01, BuildPopMenuSheet},

    {0xFE02, BuildAdjustIncSheet},

    {0xFE03, BuildDragAdjustSheet},

    {0xFE04, BuildRtcSetSheet},

    {0xFE05, BuildButtonRetuSheet},

    {0xFE06, BuildAsciiInputSheet},

    {0xFE07, BuildParaSetSheet},

    {0xFE08, BuildPressSyncSheet},

    {0xFE09, BuildTurnAdjustSheet},

    {0xFE0F, BuildBaseTouchSheet},

    {0xFE10, BuildCountTimeSheet},

    {0xFE11, BuildListSelectSheet},

    {0xFE12, BuildMp3SetSheet},

    {0xFE17, BuildFileOperateSheet},

    {0xFE18, BuildButtonTestSheet},

    {0xFE19, BuildExpCalcSheet},

    {0xFE20, BuildMusicPlaySheet},

    {0xFE21, BuildPasswordSheet},

    {0xFE99, BuildGbkInputSheet},

};

// The map owns the binders until the program ends. As a local static it is made at the first call
// and does not depend on the start-up order of other files. The binders are held by pointer, so
// their addresses stay the same when the map grows.
std::map<int, std::unique_ptr<SheetBinder>>& Binders() {
  static std::map<int, std::unique_ptr<SheetBinder>> binders;
  return binders;
}

}  // namespace

// Gives the whole constant table, whether or not a tab was found for a kind, so BinderOf can still
// be null for one of these rows. `count` must not be null.
const SheetRow* SheetRows(int* count) {
  *count = static_cast<int>(std::size(kRows));
  return kRows;
}

// Uses find because operator[] would insert an empty entry for an unknown kind. The result is null
// before BuildSheets has run; the map keeps ownership of what is returned.
SheetBinder* BinderOf(int kind) {
  auto it = Binders().find(kind);
  return it == Binders().end() ? nullptr : it->second.get();
}

// Takes each row through the same steps: ask for the tab, make and register the binder, run the
// build function, hand over the show function. A second call would replace the binders and leave
// the show functions of the first call pointing to destroyed ones.
void BuildSheets(const std::function<TTabSheet*(int kind)>& sheetOf,
                 const std::function<void(int kind, std::function<void()> show)>& giveShow) {
  for (const SheetRow& row : kRows) {
    TTabSheet* sheet = sheetOf(row.kind);
    // A kind without a tab gets no binder and no show function; the rows after it are still built.
    if (!sheet) continue;
    auto binder = std::make_unique<SheetBinder>(sheet, row.kind);
    // Taken before the move below, which leaves `binder` empty.
    SheetBinder* b = binder.get();
    // Registered before the build function runs, so BinderOf already finds the binder during the
    // build.
    Binders()[row.kind] = std::move(binder);
    row.build(*b);
    // The lambda holds a plain pointer, valid as long as the map keeps this binder.
    giveShow(row.kind, [b] { b->Show(); });
  }
}

}  // namespace dsheet
