// Texts of the communication test window from the language text table.
#pragma once

class TSysSetting;

// The window's caption, its group boxes, labels, buttons, check boxes and the two mode radio
// buttons; a key missing from the table, or present with an empty text, keeps the designed text.
void ApplySysSettingTexts(TSysSetting* form);
