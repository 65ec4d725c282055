// Which property sheet of the right-hand panel is shown.
#include "editor/mainwindow/MainForm.h"

void TMainForm::ShowPropertyList(int typeCode) {
  for (int i = 0; i < pageControl->PageCount(); ++i) pageControl->Pages(i)->SetTabVisible(false);
  if (typeCode == -1 || !SelectedControl) {
    PropertyPanelRange = -1;
    if (!PageVector.empty() && ToolbarOpenFlag == 0) {
      if (auto* pageProp = pageControl->Find<TTabSheet>("PageProp")) pageProp->SetTabVisible(true);
    }
    return;
  }
  const int group = typeCode >> 8;
  if (group != 0x5A && group != 0xFE && group != 0xA5) return;
  // Sheets of the control types come with the property panels; a kind without a sheet keeps
  // the last range.
  if (PropertyPanelRange >= 0) Panel2->VertScrollBar()->SetRange(PropertyPanelRange);
}
