// Texts of the new-project dialog from the language text table.
#pragma once

class TNewProj;

// Caption, the three groups, the six radio buttons, the two size labels and the two buttons; a
// key missing from the table gives an empty text. The prompt label keeps its text.
void ApplyNewProjTexts(TNewProj* form);
