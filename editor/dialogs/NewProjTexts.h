// Texts of the new-project dialog from the language text table.
#pragma once

class TNewProj;

// Caption, the three groups, the six radio buttons, the two size labels and the two buttons; a
// key missing from the table, or present with an empty text, keeps the designed text. The prompt
// label keeps its text.
void ApplyNewProjTexts(TNewProj* form);
