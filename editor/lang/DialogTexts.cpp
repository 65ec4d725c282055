/*
 * Puts the chosen language's texts on the editor's dialogs from one short description of steps per
 * dialog. Each public function hands its form and those steps to Apply, which sets the title, then
 * the captions, then refills the combo boxes, and last has the caption rows fitted. The form name
 * is joined to each control name to make the lookup key, after ranges such as "Label1-3" have been
 * expanded. All texts come from the language table in use, so that table has to be filled before a
 * dialog is dressed.
 */
#include "editor/lang/DialogTexts.h"

#include <string>

#include "editor/lang/LangFiles.h"
#include "editor/lang/LangTable.h"
#include "platform/vcl/CaptionFit.h"
#include "platform/vcl/Vcl.h"

namespace {

struct TDialogSteps {
  const char* form;      // form name of the keys
  bool caption;          // the form's own title from "<form>-Caption"
  const char* captions;  // controls whose caption is set
  const char* lists;     // combo boxes refilled, each from its own key
};

void Apply(TForm* f, const TDialogSteps& s) {
  // A dialog that was not made is passed over, so callers need no check of their own.
  if (!f) return;
  const std::string form = s.form;
  if (s.caption) SetLangCaption(f, form + "-Caption");
  SetLangCaptions(f, form, s.captions);
  // A list whose key the table lacks keeps its items and selection.
  for (const std::string& name : ExpandLangNames(s.lists))
    if (auto* box = f->Find<TComboBox>(name);
        box && FillLangItems({box->Items()}, form + "-" + name)) {
      // The old index referred to the old items; after a refill it could point at an unrelated
      // entry.
      box->SetItemIndex(-1);
      box->SetCaption("");  // no shown text and no selection
    }
  // Last, so that it works on the final captions.
  vcl::FitCaptionRows(f);
}

}  // namespace

void ApplyImageRepositoryTexts(TForm* f) {
  Apply(f, {"ImageRepository", true, "Label1-3,Button1-9,CheckBox1-3", ""});
}

void ApplyLoadLibraTexts(TForm* f) { Apply(f, {"LoadLibra", true, "GroupBox1,Button1-4", ""}); }

void ApplyCommonsandTexts(TForm* f) {
  Apply(f, {"Commonsand", true, "Label2,Label3,Label6-9,Button1-10,RadioButton3,RadioButton4",
            "ComboBox1-3"});
}

void ApplyFormLookTexts(TForm* f) {
  Apply(f, {"FormLook", true, "Button1,RadioButton1,RadioButton2", ""});
}

void ApplyAddMediaSetTexts(TForm* f) {
  Apply(f, {"AddMediaSet", true,
            "Label1,Label2,Label808,Label809,Label811-813,Label817,Label818,Button1,Button4,"
            "Button5",
            ""});
}

void ApplyGetFontFileTexts(TForm* f) {
  Apply(f, {"getFontFile", true,
            "GroupBox1-4,Label1-5,Button1,Button4,Button5,CheckBox1,RadioButton1,RadioButton4,"
            "Button6,RadioButton2",
            ""});
}

// Keys are compared byte for byte, so the spelling counts: "groupbox1" looks up
// "Modbusset-groupbox1", not "Modbusset-GroupBox1".
void ApplyModbussetTexts(TForm* f) {
  Apply(f, {"Modbusset", true, "groupbox1,GroupBox2,Label1-11,Button1-4,CheckBox1", "ComboBox1-4"});
}

void ApplyDataTransferTexts(TForm* f) {
  Apply(f, {"DataTransfer", true, "Label1-4,Button1-4", ""});
}

void ApplyDataInitPanelTexts(TForm* f) {
  Apply(f, {"DataInitPanel", true,
            "GroupBox1,GroupBox2,Label1-6,Button1-5,Button7,RadioButton1-4", ""});
}

void ApplySaveDataFormTexts(TForm* f) {
  Apply(f, {"SaveDataForm", true,
            "GroupBox1-4,Label2-10,Label12,Label13,Button1-4,CheckBox1-3,RadioButton1-4,"
            "RadioButton8-16",
            ""});
}

void ApplySetcompationTexts(TForm* f) {
  Apply(f, {"Setcompation", true,
            "GroupBox1,GroupBox2,GroupBox4-12,Label1,Label2,Label4,Label6-8,Label10,Label12,"
            "Label14,Label15,Button1,CheckBox1-5,RadioButton1-12",
            "ComboBox1,ComboBox2"});
}

// The false leaves the title alone; only the captions named here change.
void ApplySendDecDataTexts(TForm* f) {
  Apply(f, {"SendDecData", false, "Label1-3,Button1,Button3-14", ""});
}

void ApplyGetBACNetTexts(TForm* f) { Apply(f, {"GetBACNet", false, "Label1,Label2,Button1-4", ""}); }

void ApplyBasisSetTexts(TForm* f) {
  Apply(f, {"BasisSet", false, "GroupBox4,Label1-9,CheckBox1,CheckBox2,Button1-16", ""});
}

void ApplySetTmemoFileTexts(TForm* f) {
  Apply(f, {"SetTmemoFile", false, "Label1-4,Button1-3", "ComboBox2"});
}

// Only the title is set: an empty name list expands to no names.
void ApplyPassWordSetTexts(TForm* f) { Apply(f, {"PassWordSet", true, "", ""}); }

void ApplyDocumentTexts(TForm* f) { Apply(f, {"Document", true, "", ""}); }
