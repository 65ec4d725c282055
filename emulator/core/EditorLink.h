// The emulator's TCP link to the editor: the panel side connects to the editor on loopback,
// exchanges the greeting texts, then handles the editor's EmuLinkFrames and sends what the
// other threads pushed on the send queue.
#pragma once
#include <cstdint>

// Thread entry of the link; the argument is unused. Runs until EmuLinkStop is called (only tests
// stop it), reconnecting whenever the connection closes or fails.
void* SocketLinkThread(void* unused);
