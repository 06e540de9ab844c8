// The user's list files: the object list saved as and loaded from
// "userlists/<name>" of the user folder, the list kept between runs, and the
// list exchange with memos.
#pragma once

#include <string>

// Results: 1 = success, 0 = failure; the loaders and savers show their own
// messages and return nothing.

// The list kept between runs: saved at exit under kLastListName (the saver
// adds ".lst"), loaded at start from kLastListFile.
inline constexpr char kLastListName[] = "last_list";
inline constexpr char kLastListFile[] = "last_list.lst";

// Reads "userlists/<name>" of the user folder into the list (flag 0); a
// missing file changes nothing.
void LoadUserList(const char* name, int userCatalogFlag);
// Writes the list as "userlists/<name>.lst" when it holds an entry.
void SaveUserList(const char* name);
// The same, silent: false, with error naming the file and the reason, when
// the list could not be written.
bool WriteUserList(const char* name, std::string* error);
// The memo import and export of the menu commands; not written yet (import
// 0, export 1).
int ImportListFromMemo();
int ExportListToMemo();
