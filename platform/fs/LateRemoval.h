// Freeing what a save has replaced, off the thread that saves.
//
// Dropping the last link of a large file frees its cached pages and its blocks, which takes
// milliseconds per megabyte on a journalled disk; a save that has already made its new files
// durable need not wait for that. The work goes to one worker thread, in the order handed over.
// At exit, everything handed over is finished first; whatever is handed over after that is done
// at once on the caller's thread.
#pragma once
#include <string>

namespace plat {

// Closes `fd` on the worker: an open descriptor of a file that was just replaced (its name now
// names the new file), held so the replace itself did not free the old one.
void CloseLater(int fd);
// DeleteTree(path) on the worker: a folder a save has moved aside.
void DeleteTreeLater(const std::string& path);
// Returns once everything handed over before the call is done.
void WaitForLateRemovals();

}  // namespace plat
