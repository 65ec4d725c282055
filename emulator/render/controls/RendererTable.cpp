/*
 * Fills two tables: display kinds lead to draw functions that take a record and a mode, special
 * kinds 1 to 4 to handlers that take an event code and its two parameters. The text and data kinds
 * are entered by their own install functions.
 */
#include "emulator/render/controls/RendererTable.h"

#include "emulator/render/controls/DataRenderers.h"
#include "emulator/render/controls/FloatControl.h"
#include "emulator/render/controls/GraphicsRender.h"
#include "emulator/render/controls/IconRender.h"
#include "emulator/render/controls/MemoRender.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/controls/PicSlider.h"
#include "emulator/render/controls/QrRender.h"
#include "emulator/render/controls/RollText.h"
#include "emulator/render/controls/RotateRender.h"
#include "emulator/render/controls/SliderRender.h"
#include "emulator/render/controls/TextRenderers.h"

void InstallDisplayRenderers() {
  SetDisplayRenderer(kVarIcon, VarIconDisp);
  SetDisplayRenderer(kPicMotion, PicMotionDisp);
  SetDisplayRenderer(kAnimoIcon, AnimoIconDisp);
  SetDisplayRenderer(kBitIcon, BitVarIconDisp);
  SetDisplayRenderer(kBaseGraphic, BaseGraphicDisp);
  SetDisplayRenderer(kQrBarDisp, QrBarDisp);
  SetDisplayRenderer(kIconRotate, IconRotateDisp);
  SetDisplayRenderer(kRtcClock, RtcClockDisp);
  SetDisplayRenderer(kSliderBlock, SliderBlockDisp);
  InstallTextRenderers();
  InstallDataRenderers();
  // These handlers get touch events as well as page shows, so a control of these kinds both draws
  // itself and reacts to a drag.
  SetSpecialHandler(1, RollTextProc);
  SetSpecialHandler(2, PicSliderProc);
  SetSpecialHandler(3, TmemoTextProc);
  SetSpecialHandler(4, FloatTextProc);
  // A display kind that none of these installs has no renderer: its controls draw nothing.
}
