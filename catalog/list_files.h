// The user's list files: the object list saved as and loaded from
// "userlists/<name>" of the user folder, the list kept between runs, and the
// list exchange with memos.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Results: 1 = success, 0 = failure; the loaders and savers show their own
// messages and return nothing.

// The list kept between runs: saved at exit under kLastListName (the saver
// adds ".lst"), loaded at start from kLastListFile.
inline constexpr char kLastListName[] = "last_list";
inline constexpr char kLastListFile[] = "last_list.lst";

// List mode (flag 0): replaces the list with the file "userlists/<name>"
// when its header and every entry it counts could be read; a missing file
// changes nothing, a damaged one leaves the list as it was after a message
// naming the file and the reason (on the screen and on standard error).
// Entries with codes or indexes out of range are left out, a list longer
// than the capacity is cut to it ("N of M entries loaded (the list holds at
// most K)."), bytes after the last entry are left out: each said once.
// Catalogue mode: name becomes the user catalogue, read at its next use.
void LoadUserList(const char* name, int userCatalogFlag);
// Catalogue mode: 1 when name became the user catalogue. Refused with a
// message: a name that is not a plain file name, one longer than the
// settings' field holds (kUserCatalogNameMax characters) and one that is no
// regular file of usercatalogs/.
inline constexpr int kUserCatalogNameMax = 51;
inline constexpr char kUserCatalogNameTooLong[] = "This catalog name is too long (51 characters at most).";
int LoadUserCatalog(const char* name);
// A file with damaged entries (that the reader leaves out) asks first,
// naming them (`ask` answers 0 for Yes, as AskYesNo does): No leaves the
// list as it was (Refused).
enum class ListLoad { Loaded, Missing, Damaged, Refused };
ListLoad LoadListFile(const char* name, int (*ask)(const char* text1, const char* text2) = nullptr);
// True when the last list loaded was cut from the file fileName (name with
// extension), the file's count in stored: saving over it would lose entries.
bool ListWasCutFrom(const char* fileName, int32_t* stored);
// The start's load of the kept list: a damaged file, or one the reader left
// anything of, is renamed "last_list.lst.bad" (".bad2" ... beside an older
// one) before the exit's save; the message says so. One that cannot be
// renamed is not saved over.
void LoadKeptList();
// A new run: until LoadKeptList has read the kept list, saving it leaves the
// file as it is.
void ForgetKeptList();
// Writes the list as "userlists/<name>.lst" (the narrow name's UTF-8 text)
// when it holds an entry. An empty kept list ("last_list") deletes the kept
// file, so that it stays empty; a link to a file in its place stays, and an
// empty list is written through it. A kept file another has changed since
// LoadKeptList read it stays: the list goes beside it, and an empty one
// deletes nothing (see platform/core/saved_versions.h).
void SaveUserList(const char* name);
// The same, silent: false, with error naming the file and the reason, when
// the list could not be written. While saves go beside (plat::SavesBeside),
// a list is written as a new file beside its name and an empty one changes
// nothing.
bool WriteUserList(const char* name, std::string* error);
// The list manager's chosen list file ("<name>.lst" of userlists/; null or
// empty: no row chosen, nothing happens). Deleting asks first (`ask` answers
// 0 for Yes, as AskYesNo does) and removes only a regular file of that
// folder; 1 when the file was deleted. The list manager then refreshes.
int DeleteUserList(const char* fileName, int (*ask)(const char* text1, const char* text2) = nullptr);
// What the list manager shows of a list file: "%s, %d" of its name and
// count, its date (DateToStr) and "%02d:%02d" of its time. 1 when the header
// was read; otherwise a box ("Can't open file." with the path,
// "Can't read header.") and 0. The selection list is not changed.
struct ListFileInfo {
  std::string name, date, time;
};
int ShowListFileInfo(const char* fileName, ListFileInfo* out);
// The memo export of the menu command; 1. The import: ImportListFromMemo in
// catalog/memo.h.
int ExportListToMemo();
// The list from memo text: one user-object line per entry, as a user
// catalogue reads them; blank lines are passed over. All or nothing: every
// line is checked first, and a line that does not read is named ("Failed to
// load data. Check line N:" and what is wrong with it, a NUL byte
// included), and a memo with no object line is refused ("The memo holds no
// object lines." and source); either leaves the list untouched and gives 0,
// as does a list that can't be allocated. Otherwise the list is reallocated
// and filled up to its capacity (duplicates and lines past the capacity are
// reported) and 1 returned.
int ImportListText(std::string_view text, std::string_view source = {});
// The list as one memo text, one line an entry: the import reads a whole
// memo, so the largest list comes back from the one file. (Earlier exports
// split a list into memos of about 16 KB; each still imports on its own.)
std::string ListMemoText();
