// Text lines of ";"-separated fields: the fields that the list export and the
// observing log's export write, the user-object line that the memo import and
// user catalogues read, and the three lines of a satellite element set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ObjectRecord;

// Julian date of 2000 January 1, 0h: the epoch of the constellation of a line.
inline constexpr double kJd2000Midnight = 2451544.5;

// The writers of whole lines are beside their records: FormatObjectLine in
// catalog/selection_list.h, FormatLogLine in catalog/observer_log.h.

// A field ends at ";", CR, LF or the end of the text. Writers put ";" before
// every field but the first of a line (the text may hold earlier lines).
// Inside a written text field ";" becomes "," and CR or LF a blank, so a
// field never splits its line.
void AppendFloatField(std::string& line, double value, int decimals);
void AppendIntField(std::string& line, int32_t value);
void AppendLongField(std::string& line, int64_t value);
// An empty text is written as one blank.
void AppendTextField(std::string& line, const char* text);
// The same for at most n bytes of text (a field that need not end within itself).
void AppendBoundedTextField(std::string& line, const char* text, size_t n);
// A text field for a spreadsheet (the observing log's export): the text as it
// stands, between double quotes (a quote inside written twice) when it holds
// ";" or a quote; CR or LF a blank, an empty text one blank.
void AppendQuotedTextField(std::string& line, const char* text, size_t n);
void AppendTextLine(std::string& line, const char* text);

// Readers return the characters consumed: the field plus one for its
// separator, also when the field ends the text.
int ReadField(const char* text, char* dest, int limit);  // stores <= limit chars
int ReadTextField(const char* text, char* dest, int size);
int ReadFloatField(const char* text, double* out);
int ReadIntField(const char* text, int32_t* out);

// Reads the eleven fields of a user-object line into rec (fields the line
// does not feed keep the caller's values; the constellation comes from the
// position at J2000; the position angle to 0..179 degrees). The blank prefix
// that the constellations, the bodies and the bright stars share gives the
// catalogue by the line's type: a planet's 45, a star's 54, any other 13.
// Returns the characters consumed, or -1 when the text ends before one of
// the fields 2 to 11 begins.
int ParseUserObjectLine(const char* text, ObjectRecord* rec);
// Appends three lines from three 71-character fields (offsets 0, 71, 142),
// each up to its terminator; returns 1.
int FormatMemoLines(std::string& text, const char* fields);
