// The user catalogue: a text file of "usercatalogs/" holding one user-object
// line per object (the lines the list export writes), named by the settings'
// UserCatalogName and read whole at its first use after the catalogue set
// was opened.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/object_record_codec.h"

inline constexpr int32_t kUserCatalogMaxObjects = 65535;

// One user-object line (no line break): true with rec filled when it holds
// the eleven fields (blank ones after them are passed over), numbers where
// the place, magnitude and sizes go (and the position angle, unless blank)
// and a place in the sky; otherwise false, rec unchanged and why saying what is
// wrong in a few words ("it has 7 fields, a line needs 11").
bool ReadUserObjectLine(std::string_view line, ObjectRecord* rec, std::string* why);

struct UserCatalogText {
  std::vector<ObjectRecord> objects;
  std::vector<std::string> prefixes;  // each object's catalogue prefix as written ("MY")
  int badLines = 0;
  int firstBadLine = 0;  // 1-based; 0 when every line was read
  std::string firstBadWhy;  // what is wrong with it, as ReadUserObjectLine says
};
// Parses the lines of a catalogue text; empty lines are skipped, lines that
// do not parse are counted, objects beyond the maximum are dropped.
UserCatalogText ParseUserCatalogText(const std::string& text);
// Says once, naming the file and the first such line as it will read, that
// lines of a UTF-8 catalogue or memo hold characters outside Windows-1252
// (the program's names are kept in it): they read as '?'. Nothing for a text
// that keeps every character.
void TellNarrowedLines(std::string_view bytes, const std::string& fileName);

// The objects of the current user catalogue (read at the first call; a
// missing file gives none, silently). Lines that do not read are skipped and
// said once per file as written; a file that cannot be read (no regular
// file, too large, unreadable) gives none, is said once ("Can't read the
// user catalogue:", its path and why) and is remembered as long as it stays
// as it is.
const std::vector<ObjectRecord>& UserCatalogObjects();
// How many times a reading has said that the catalogue cannot be read.
int UserCatalogFaultsTold();
// What a command that asked for the user objects says when there is none
// (call UserCatalogFaultsTold before asking): why the catalogue cannot be
// read, unless its reading has said so since; otherwise "No personal object
// found.". One box either way.
void TellNoUserObjects(int faultsToldBefore);
// Asks the next use to look at the file again: another name, or the file
// changed since (size, time, inode), reads it again; the same file keeps the
// objects read, so a reference held across a message box stays whole.
void ForgetUserCatalog();
// The catalogue prefix the line of object index was written with, so that
// an export gives back the user's own words; "" outside the objects.
std::string UserCatalogPrefix(int32_t index);
