// Memo exchange: the plain text files of "userlists/" that the list export
// writes and the memo import reads, and NameArray, the growable list of
// 64-byte names of the file lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Results: 1 = success, 0 = failure (after a message).

struct NameArray {
  std::vector<char> block;  // capacity x 64 bytes
  int32_t capacity = 0;
  int32_t count = 0;
};
inline constexpr int kNameSlotBytes = 64;
// Empties the array with capacity slots.
void InitNameArray(NameArray& names, int32_t capacity);
// The slot of index (a terminated text of at most 63 characters). An index
// at or beyond the count makes the count index + 1; the capacity c grows to
// 2c + 1 until it exceeds index. nullptr for a negative index.
char* NameArrayAt(NameArray& names, int32_t index);
// The name of index as a text; "" outside the count (the array is left as
// it is).
std::string NameArrayName(const NameArray& names, int32_t index);

// The memo file names of the import form; capacity 10 at start.
extern NameArray MemoNames;

// An import reads a whole memo of at most this many bytes. The largest list (500 + the bright stars + 5 entries)
// exports as one memo of well under 100 KB.
inline constexpr size_t kMemoImportBytes = size_t(1) << 20;
inline constexpr size_t kMemoPreviewBytes = 256;

// Writes text (narrow) as a new UTF-8 memo of userlists/ named after the
// program time ("%04d%02d%02d_orvimemo_%02d%02d.txt", then "_2", "_3" ...
// before ".txt"), at the first name of that series that nothing holds: a
// name taken by anything (a folder, a dangling link) is never replaced nor
// followed; written, when given, gets the file's path. 0 after
// "Can't open memo:" or "Error while exporting memo." with the file and the
// reason.
int WriteMemoFile(const std::string& text, std::string* written = nullptr);
int ExportToMemo(const std::string& text);
void EndMemoExport();

// Refills MemoNames with the ".txt" files of userlists/ (the folder is
// created when missing), as the rows show them (narrow, cut to 63 bytes,
// control characters as '?'); returns the count.
int ListMemoFiles();
// The whole file name on disk of a row of MemoNames; nullptr outside it.
const char* MemoFileName(int row);
// The preview of a memo: the message and its second text ("Beginning of memo
// data:" and the first 256 bytes, or all of a shorter memo; "Can't read
// header." for an empty one; "Can't open file." and the path).
void PreviewMemo(const char* name, std::string* message, std::string* second);
// Reads a whole memo, every byte of it, into text as a narrow text (a UTF-8
// memo decoded, an older Windows-1252 one as it is); 0 after "Can't open
// file." or "Can't read file." (a memo that is empty or longer than
// kMemoImportBytes: it is never cut inside a line), text then empty.
int ReadMemoFile(const char* name, std::string* text);
// The path of a memo of userlists/ by its whole name; empty for a name no
// entry of a folder can have (empty, "." or "..", or holding a '/').
std::string MemoFilePath(const char* name);
// Runs the import form 2900 modally; text holds the imported memo
// afterwards, or is empty when none was read, and path names its file.
int ImportMemo(std::string* text, std::string* path = nullptr);
// The memo import of the menu command: the import form, then the memo as the
// list (ImportListText); 1 when a memo was read, the criteria then taking the
// program's date and time and the NightTripper form opening on the list.
int ImportListFromMemo();
