// Texts of the protocol dialog from the language text table.
#pragma once

class TProtocolSW;

// Caption, the four radio buttons and the button; a key missing from the table, or present with
// an empty text, keeps the text.
void ApplyProtocolSWTexts(TProtocolSW* form);
