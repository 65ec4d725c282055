// Texts of the main window from the language text table.
#pragma once

class TMainForm;

// The title text, tool-button hints, palette and property tab captions, the area group, the page
// list and the menus; a key missing from the table gives an empty text.
void ApplyLanguageTexts(TMainForm* form);
