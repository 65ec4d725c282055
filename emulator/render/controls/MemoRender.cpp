#include "emulator/render/controls/MemoRender.h"

#include <algorithm>

#include "emulator/state/EmuPaths.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/render/draw/ScreenImage.h"
#include "emulator/render/draw/TextOut.h"
#include "shared/project/MemoFileName.h"
#include "shared/richtext/RichText.h"

namespace {

constexpr size_t kStyleRunBytes = 1023;
constexpr int kLastFontNumber = 255;  // a size above it names no font and draws nothing

struct Box {
  int left, top, right, bottom;
};

// The control's rectangle inside the screen.
Box RecordBox(const EmuRecord* r) {
  using tarn::SpecialHead;
  return {std::max<int>(FieldOf(r, &SpecialHead::x1), 0), std::max<int>(FieldOf(r, &SpecialHead::y1), 0),
          std::min<int>(FieldOf(r, &SpecialHead::x2), ScreenWidth()),
          std::min<int>(FieldOf(r, &SpecialHead::y2), ScreenHeight())};
}

// The staged file keeps the UTF-8 name the editor wrote (Linux file names are UTF-8 bytes).
const tarn::RtfDocument& Document(EmuRecord* r) {
  if (!r->memoText) {
    auto doc = std::make_shared<tarn::RtfDocument>();
    const std::string name = tarn::MemoFileNameOf(r->data(), r->bytes.size());
    if (!name.empty()) *doc = tarn::ReadRtfFile(EmuPath("tmpemu\\Tarn_Set\\Tarn_Res\\" + name));
    r->memoText = std::move(doc);
  }
  return *r->memoText;
}

// The paragraph's runs gathered by size and colour; *M = the largest size.
std::vector<MemoStyleRun> StyleRuns(const tarn::RtfParagraph& p, int* M) {
  std::vector<MemoStyleRun> out;
  *M = 0;
  for (const tarn::RtfRun& run : p.runs) {
    *M = std::max(*M, run.size);
    const uint16_t colour = run.hasColour ? run.colour : 0;
    if (out.empty() || out.back().size != run.size || out.back().colour != colour) out.push_back({run.size, colour, {}});
    std::string& text = out.back().text;
    // Whole runs only, so that no double-byte character is cut.
    if (text.size() + run.text.size() <= kStyleRunBytes) text += run.text;
  }
  return out;
}

}  // namespace

void DrawMemoLine(EmuRecord* record, int x, int y, int right, int /*bottom*/,
                  const std::vector<MemoStyleRun>& runs, int M, int /*halfM*/) {
  const Box box = RecordBox(record);
  const bool turned = PanelDisplayRotated() != 0;
  for (const MemoStyleRun& run : runs) {
    const int s = run.size;
    if (s <= 0 || s > kLastFontNumber || run.text.empty()) continue;
    const EmuFontFile* dbl = FontHandle(s);
    const EmuFontFile* single = FontHandle(0);
    if (turned) {
      const int end = DrawTextFlow(dbl, single, run.text.c_str(), s, right - M, y, right, box.bottom, run.colour, 0, 0, 1);
      y += end & 0xFFFF;
    } else {
      const int end = DrawTextFlow(dbl, single, run.text.c_str(), s, x, y + M - s, box.right, box.bottom, run.colour, 0, 0, 1);
      x += end & 0xFFFF;
    }
  }
}

int TmemoTextProc(EmuRecord* record, int, int, int) {
  if (record == nullptr || g_ScreenImage == nullptr) return 0;
  const tarn::RtfDocument& doc = Document(record);
  const Box box = RecordBox(record);
  const bool turned = PanelDisplayRotated() != 0;
  int x = box.left, y = box.top, right = box.right;
  for (const tarn::RtfParagraph& p : doc.paragraphs) {
    // A line that would start outside the control is not drawn, nor any after it.
    if (turned ? right <= box.left : y >= box.bottom) break;
    if (turned)
      y = box.top;
    else
      x = box.left;
    int M = 0;
    const std::vector<MemoStyleRun> runs = StyleRuns(p, &M);
    DrawMemoLine(record, x, y, right, box.bottom, runs, M, M / 2);
    if (turned)
      right -= M + M / 2;
    else
      y += M + M / 2;
  }
  return 0;
}
