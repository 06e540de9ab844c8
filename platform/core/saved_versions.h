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
// bytes for this run's. The look and the rename are two steps: a save made
// between them by a copy that does not hold the lock is not seen.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

// Notes what is at path now as the version this run read: its bytes, or
// that no file is there. Only a file so noted is written by the look below.
void NoteVersionRead(const std::string& path);
// This run changed path itself (deleted it): what is there now is its own
// version, where one was noted of path.
void NoteOwnChange(const std::string& path);
// True when nothing was noted of path or it still holds the version noted
// (no file where none was).
bool HoldsOwnVersion(const std::string& path);
// Writes data as path's content: over it (WriteWholeFile) while it holds the
// version noted, else beside it (WriteBeside), as every later save of path
// in this run. True when written; false with error saying why.
bool SaveOverOwnVersion(const std::string& path, std::string_view data, std::string* error = nullptr,
                        unsigned mode = 0644);
// Forgets every version noted: the run's files go to another folder now
// (its folder was deleted and another taken at its path).
void ForgetVersionsRead();
// The files saved beside another's version since the last call: the path
// and the file written beside it.
std::vector<std::pair<std::string, std::string>> TakeSavedBesideChanged();

}  // namespace plat
