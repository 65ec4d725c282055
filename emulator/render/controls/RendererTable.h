// The renderer table's filling: every display renderer and special-control handler there is, put
// into the tables of the page display by kind. The program does it at start-up (and the tests that
// draw), so the page display itself knows no renderer.
#pragma once

void InstallDisplayRenderers();
