/*
 * Keeps the project root and the host as plain global pointers, null at start and not owned here.
 */
#include "editor/project/EditorHost.h"

#include "editor/context/MainState.h"

tarn::ProjectRoot* ProjectRootRecord = nullptr;

namespace {
TEditorHost* g_host = nullptr;
}  // namespace

int TEditorHost::LanguageFlag() const { return MainState().languageFlag; }

TEditorHost* EditorHost() { return g_host; }
void SetEditorHost(TEditorHost* host) { g_host = host; }
