// The recent-projects list kept in recentfile.txt of the current directory: up to five project
// file paths, one per line ended by a line feed, oldest first.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

constexpr int kRecentShown = 5;   // entries read from the file and written back
constexpr int kRecentSlots = 10;  // slots of the in-memory list

// The entries of an open list file: lines of at most 1023 bytes (a longer line gives several
// pieces), trimmed of blanks and control characters at both ends; lines left empty are skipped;
// reading stops after the fifth entry.
std::vector<std::string> ReadRecentEntries(FILE* file);

// Puts `entry` into the list and gives the file text. An entry already among the `*count` filled
// slots (exact comparison) changes nothing; a new one is appended while fewer than five are
// filled; with five, it takes the sixth slot and the text drops the oldest (slots 2 to 6), the
// count staying five.
std::string AddRecentEntry(std::string* slots, int* count, const std::string& entry);
