// Texts of the editor's dialogs from the language text table, each run by its dialog when it is
// shown. Controls are found by name below the form; a control the form lacks is passed over. A
// key missing from the table, or present with an empty text, leaves the designed text (the same
// rule as the main window's), and a list is refilled from its key's text cut at each "," (a text
// that gives no piece leaves the list). Dialogs without a caption step keep their own title.
#pragma once

class TForm;

void ApplyImageRepositoryTexts(TForm* form);
void ApplyLoadLibraTexts(TForm* form);
void ApplyCommonsandTexts(TForm* form);
void ApplyFormLookTexts(TForm* form);
void ApplyAddMediaSetTexts(TForm* form);
void ApplyGetFontFileTexts(TForm* form);
void ApplyModbussetTexts(TForm* form);
void ApplyDataTransferTexts(TForm* form);
void ApplyDataInitPanelTexts(TForm* form);
void ApplySaveDataFormTexts(TForm* form);
void ApplySetcompationTexts(TForm* form);
void ApplySendDecDataTexts(TForm* form);
void ApplyGetBACNetTexts(TForm* form);
void ApplyBasisSetTexts(TForm* form);
void ApplySetTmemoFileTexts(TForm* form);
void ApplyPassWordSetTexts(TForm* form);
void ApplyDocumentTexts(TForm* form);
