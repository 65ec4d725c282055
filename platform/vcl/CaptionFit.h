// Room for captions after the texts of a language were put in: a caption longer than the
// designed row pushes the fields beside it to the right, and a check box or radio button grows to
// its caption, each only as far as its parent allows. Each run starts again from the designed
// places, so going back to the designed language gives back the designed layout.
#pragma once

class TWinControl;

namespace vcl {

void FitCaptionRows(TWinControl* root);

}  // namespace vcl
