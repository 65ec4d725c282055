// The editor's forms, made once before the message loop.
#pragma once

// Creates the main window and then every dialog form, in the program's fixed order.
void CreateEditorForms();
