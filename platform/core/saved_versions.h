// Files others may save too: tonight's list in a lists folder shared by
// several users, the settings of a folder another copy took while its lock
// file was gone. Such a file is replaced only while it still holds the
// version this run read there or last wrote; where another has changed it
// meanwhile, theirs stays and this run's save goes beside it as a new file
// (WriteBeside: "last_list.session.lst"), and the run says so.
//
// A version is the file's bytes, compared whole: two saves of the same bytes
// lose nothing whichever stays, and no time stamp, inode or size (a rename
// over the file, a copy restored with its old time) can pass another's
// bytes for this run's. The version read is the bytes the reader parsed,
// handed over as it read them; the save compares in the same step as it
// replaces (see ReplaceHeldVersion), so a save another makes at any moment
// before stays.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

// Notes bytes, what a reader read at path and parsed (nullopt: no file was
// there), as the version this run read. Only a file so noted is replaced
// after the check below.
void NoteVersionRead(const std::string& path, std::optional<std::string> bytes);
// What is at path could not be read as a file (a pipe in its place): no
// version of it is held, and a save writes over it as over any file.
void ForgetVersionRead(const std::string& path);
// This run deleted path itself: no file is its version now, where one was
// noted of path.
void NoteOwnDeletion(const std::string& path);
// Deletes path (a regular file, not followed) while it holds the version
// noted of path, as DeleteFile does where none was; another's version stays.
// True when nothing failed (the file gone or another's kept); false with
// error saying why.
bool DeleteOwnVersion(const std::string& path, std::string* error = nullptr);
// Writes data as path's content: over it (WriteWholeFile) while it holds the
// version noted, else beside it (WriteBeside), as every later save of path
// in this run. True when written; false with error saying why.
bool SaveOverOwnVersion(const std::string& path, std::string_view data, std::string* error = nullptr,
                        unsigned mode = 0644);
// Forgets every version noted: the run's files go to another folder now
// (its folder was deleted and another taken at its path).
void ForgetVersionsRead();
// A save that went beside another's version: the file's path, the file
// written beside it, and the one this run had written beside it before,
// which another changed too (empty the first time).
struct SavedBeside {
  std::string path, as, before;
  bool operator==(const SavedBeside&) const = default;
};
// The saves that went beside another's version since the last call.
std::vector<SavedBeside> TakeSavedBesideChanged();
// The files replaced on a file system that cannot exchange two files, where
// the save looked at the file and then renamed over it (a save another made
// between the two is not kept), since the last call.
std::vector<std::string> TakeReplacedAfterLook();

}  // namespace plat
