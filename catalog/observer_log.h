// The observing log: one note per ".log" file in userlogs/, the list of
// those files, reading, saving, deleting and the text export.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalog/memo.h"

// One observing note, 456 bytes, stored byte for byte (little-endian) as the
// whole content of its ".log" file. Texts are 8-bit and zero-terminated
// within their fields.
struct ObsLogRecord {
  uint32_t CheckWord;  // kObsLogCheckWord
  int32_t ListIndex;   // low 16 bits: index in the log-name list
  char Name[20];
  int32_t Year, Month, Day, Hour, Minute;  // local time of the observation
  float Ra;                   // hours
  float Dec;                  // degrees
  int32_t MoonPercent;        // illuminated fraction, 0..100
  int32_t SunAltitude;        // whole degrees
  int32_t VisualLimit10;      // limiting magnitude x 10
  int32_t Type;               // ObjectTypeTable index
  int32_t Magnitude;          // whole magnitudes
  int32_t Reserved76;
  int32_t Transparency;       // 0 Excellent, 1 Good, 2 Poor
  int32_t Seeing;             // same rows
  char Scope[20];
  char Location[30];
  char Filter[15];
  char Comments[288];
  uint8_t Reserved441[3];
  int32_t Eyepiece;           // 0 none, else the eyepiece number
  int32_t Difficulty;         // 0 Evident, 1 Easy, 2 Difficult
  int32_t Brightness;         // 0 Bright, 1 Faint
};
inline constexpr uint32_t kObsLogCheckWord = 123456789;
inline constexpr size_t kObsLogRecordSize = 456;
static_assert(sizeof(ObsLogRecord) == kObsLogRecordSize);
static_assert(offsetof(ObsLogRecord, Ra) == 48 && offsetof(ObsLogRecord, Transparency) == 80);
static_assert(offsetof(ObsLogRecord, Scope) == 88 && offsetof(ObsLogRecord, Comments) == 153);
static_assert(offsetof(ObsLogRecord, Eyepiece) == 444 && offsetof(ObsLogRecord, Brightness) == 452);

// The rows of Transparency and Seeing.
inline constexpr const char* kSkyConditionRows[3] = {"Excellent", "Good", "Poor"};

// Results: 1 = success, 0 = failure (after a message).

// The ".log" file names of userlogs/, extension included, as the rows show
// them (narrow texts, cut to 63 bytes); ObsLogFileName(row) is the file's
// whole name on disk, which every read, save and delete uses.
extern NameArray ObsLogNames;
// The current record: allocated when the log form first opens, freed at exit.
extern ObsLogRecord* ObsLogData;
// Allocates (and clears) the current record once; 0 after "Can't allocated
// ObserverLog data.".
int AllocObsLogRecord();
// Frees the record; safe when none is held.
void FreeObsLogRecord();

// userlogs/ in the user folder, ending in '/'.
std::string ObsLogFolder();

// Decodes a file's bytes into rec: 0 when shorter than a record or when the
// check word is wrong (rec untouched). A good record has every text ended
// within its field, popup rows outside their lists set to 0 and the list
// index cut to its low 16 bits.
int DecodeObsLogRecord(const void* bytes, size_t size, ObsLogRecord* rec);
// Ends every text within its field and puts out-of-range popup rows to 0.
void CleanObsLogRecord(ObsLogRecord* rec);

// Refills ObsLogNames with the "*.log" files of the log folder (created when
// missing); 1.
int ScanObsLogs();
int ObsLogCount();
// The whole file name of a row; "" outside the list.
std::string ObsLogFileName(int row);
// Reads the file of row into ObsLogData; its list index becomes row. Row < 0:
// "Please select an observation log."; a file that cannot be opened or is
// short: "Fail to read log file." with the path and why; a wrong check word:
// "It seems your log data are corrupted." with the path and why. ObsLogData
// is left as it was on any failure. A note followed by more bytes opens with
// "N bytes after the note left out.": the file as it was is kept as ".bad"
// and the note alone takes its place (not opened when it cannot be kept).
int ReadObsLog(int row);
// Writes ObsLogData as "<name>.log" (the caller has read the form's fields):
// through a temporary file and a rename. An edited note (editIndex, the row
// it was read from; negative for a new note) of the same name is written over
// its own file, also one named "<name>_K.log"; any other note takes the first
// name of "<name>.log", "<name>_2.log", "<name>_3.log" ... that nothing
// holds, so a second note on an object keeps the first: the series has no
// end, and a name taken meanwhile is never replaced. The old file of a
// renamed note is removed only after the new one is in place. An empty name
// or one that is no plain file name is refused before anything is written; a
// failed write leaves every file as it was ("Fail to write log file." with
// the path and the reason). A file of the new name
// that is no readable note is kept aside as "<name>.log.bad" first, and the
// user told. File names are the UTF-8 texts of the names; a note saved by an
// older version under a Windows-1252 name keeps its file.
int SaveObsLog(int editIndex);
// Deletes the file of row without confirmation and scans again; nothing
// without a row.
int DeleteObsLog(int row);
// The export line of a record: its seventeen fields and "\n"; returns 1. A
// position outside every constellation writes one blank there; Transparency
// and Seeing are their rows' words; the texts (name, scope, location, filter,
// comments) as a spreadsheet reads them (AppendQuotedTextField).
int FormatLogLine(std::string& line, const ObsLogRecord& rec);
// Scans, asks, then WriteObsLogExport; "Nothing to export." without notes.
int ExportObsLogs();
// The export after the question: the notes in UTF-8 files "logs_N.txt" of
// at most kObsLogExportBytes each, every one opened by the header
// "Orvinelle Observer log N" of its own N; the numbers follow the highest
// already in the folder, so no file is ever replaced. Returns the count of
// notes exported.
int WriteObsLogExport();
inline constexpr size_t kObsLogExportBytes = 16384;

// The texts shown when a name typed for a note is refused.
inline constexpr char kObsLogNoName[] = "You should type an object (or event) name";
inline constexpr char kObsLogBadName[] = "A note name can't hold / \\ or ..";
