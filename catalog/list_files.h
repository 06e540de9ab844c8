// The user's list files: the object list saved as and loaded from
// "userlists/<name>" of the user folder, the list kept between runs, and the
// list exchange with memos.
#pragma once

#include <string>
#include <vector>

// Results: 1 = success, 0 = failure; the loaders and savers show their own
// messages and return nothing.

// The list kept between runs: saved at exit under kLastListName (the saver
// adds ".lst"), loaded at start from kLastListFile.
inline constexpr char kLastListName[] = "last_list";
inline constexpr char kLastListFile[] = "last_list.lst";

// List mode (flag 0): replaces the list with the file "userlists/<name>"
// when the whole file could be read; a missing file changes nothing, a
// damaged one leaves the list as it was after a message; entries with codes
// or indexes out of range are left out (one message). Catalogue mode: name
// becomes the user catalogue, read at its next use.
void LoadUserList(const char* name, int userCatalogFlag);
// Catalogue mode: 1 when name became the user catalogue. Refused with a
// message: a name that is not a plain file name, one longer than the
// settings' field holds (kUserCatalogNameMax characters) and one that is no
// regular file of usercatalogs/.
inline constexpr int kUserCatalogNameMax = 51;
inline constexpr char kUserCatalogNameTooLong[] = "This catalog name is too long (51 characters at most).";
int LoadUserCatalog(const char* name);
enum class ListLoad { Loaded, Missing, Damaged };
ListLoad LoadListFile(const char* name);
// The start's load of the kept list: a damaged file is renamed
// "last_list.lst.bad" (replacing an older one) and the list stays empty.
void LoadKeptList();
// Writes the list as "userlists/<name>.lst" when it holds an entry.
void SaveUserList(const char* name);
// The same, silent: false, with error naming the file and the reason, when
// the list could not be written.
bool WriteUserList(const char* name, std::string* error);
// The list manager's chosen list file ("<name>.lst" of userlists/; null or
// empty: no row chosen, nothing happens). Deleting asks first (`ask` answers
// 0 for Yes, as AskYesNo does) and removes only a regular file of that
// folder; 1 when the file was deleted. The list manager then refreshes.
int DeleteUserList(const char* fileName, int (*ask)(const char* text1, const char* text2) = nullptr);
// What the list manager shows of a list file: "%s, %d" of its name and
// count, its date (DateToStr) and "%02d:%02d" of its time. 1 when the header
// was read; otherwise the Part's message ("Can't open file." with the path,
// "Can't read header.") and 0. The selection list is not changed.
struct ListFileInfo {
  std::string name, date, time;
};
int ShowListFileInfo(const char* fileName, ListFileInfo* out);
// The memo import and export of the menu commands: import 1 when a memo was
// read (the NightTripper form then opens on the list), export 1.
int ImportListFromMemo();
int ExportListToMemo();
// The list from memo text (reallocated first): one user-object line per
// entry; 0 when the list can't be allocated.
int ImportListText(const char* text);
// The list as memo texts, a new one begun once a text holds more than 16184
// bytes.
std::vector<std::string> ListMemoTexts();
