// Text lines of ";"-separated fields: the user-object line that the list
// export writes and the memo import and user catalogues read, the observing
// log's export line and the three lines of a satellite element set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ObjectRecord;
struct SelectionEntry;
struct ObsLogRecord;

// A field ends at ";", CR, LF or the end of the text. Writers put ";" before
// every field but the first of a line (the text may hold earlier lines).
// Inside a written text field ";" becomes "," and CR or LF a blank, so a
// field never splits its line.
void AppendFloatField(std::string& line, double value, int decimals);
void AppendIntField(std::string& line, int32_t value);
void AppendLongField(std::string& line, int64_t value);
// An empty text is written as one blank.
void AppendTextField(std::string& line, const char* text);
void AppendTextLine(std::string& line, const char* text);

// Readers return the characters consumed: the field plus one for its
// separator, also when the field ends the text.
int ReadField(const char* text, char* dest, int limit);  // stores <= limit chars
int ReadTextField(const char* text, char* dest, int size);
int ReadFloatField(const char* text, double* out);
int ReadIntField(const char* text, int32_t* out);

// Reads the eleven fields of a user-object line into rec (fields the line
// does not feed keep the caller's values; the constellation comes from the
// position at J2000). Returns the characters consumed, or -1 when the text
// ends before one of the fields 2 to 11 begins.
int ParseUserObjectLine(const char* text, ObjectRecord* rec);
// Appends the entry's eleven fields and "\n"; returns 1.
int FormatObjectLine(std::string& line, const SelectionEntry& entry);
// Appends the seventeen fields of a log record and "\n"; returns 1. A
// position outside every constellation writes one blank there.
int FormatLogLine(std::string& line, const ObsLogRecord& rec);
// Appends three lines from three 71-character fields (offsets 0, 71, 142),
// each up to its terminator; returns 1.
int FormatMemoLines(std::string& text, const char* fields);
