// Texts of the editor's rule dialog from the language text table.
#pragma once

class TProtocolCon;

void ApplyProtocolConTexts(TProtocolCon* form);
