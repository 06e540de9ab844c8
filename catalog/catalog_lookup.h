// Lookup of one object by catalogue code and index, whatever the catalogue
// is made of (object file, named lists, tables, planets, bright stars, user
// objects, the built-in meteor showers), and the finder's keypad rule.
#pragma once

#include <cstdint>

#include "catalog/meteor_showers.h"

struct ObjectRecord;

// Fills rec, name and secondName (each at least 32 bytes; left as they were
// where a catalogue gives none) for the object at index of catalogue code;
// with positions 1 also the place, magnitude, sizes and constellation for the
// program's date and time. showSymbol (may be null) says whether list painters
// draw the type symbol. Returns 1 when found, 0 otherwise (always 0 for a
// code outside 0-67; with positions also for a comet whose orbit cannot be
// solved). Comet and minor-planet magnitudes follow ComputeCometPlace.
int GetCatalogObject(int32_t code, int32_t index, ObjectRecord* rec, char* name, char* secondName,
                     int positions, int* showSymbol);

// The record a user-object line (a user catalogue's or a memo's) stands
// for: where ProgramObjectOfLine takes it for the program's object, rec
// becomes wholly that object's record (a body's, comet's, bright or
// catalogue star's with its place, magnitude and constellation at the
// program's date and time; a list's or the object file's as it is read);
// any other line is left as it is, its own object, its numbers J2000.0.
// Returns ProgramObjectOfLine's code, with its index (the line's number for
// its own object). GetCatalogObject's user catalogue (63) hands an own
// line's record under code 63.
int ProgramRecordOfLine(ObjectRecord* rec, int32_t* index);

// The finder's controls that the keypad rule and the search read and update;
// the finder form binds them. Each may be left null.
struct FinderControls {
  void (*setNumberField)(const char* text) = nullptr;
  void (*setObjectLabel)(const char* text) = nullptr;
  // The number field's text, written into out (size bytes).
  void (*getNumberField)(char* out, int size) = nullptr;
  // Catalogue code of the catalogue popup's current row; null: the finder's
  // catalogue code.
  int32_t (*getCatalogCode)() = nullptr;
  // The object popup's current row (null: the finder's list choice) and the
  // row it shows.
  int32_t (*getObjectRow)() = nullptr;
  void (*setObjectRow)(int32_t row) = nullptr;
  void (*redrawData)() = nullptr;
};
void SetFinderControls(const FinderControls& controls);

// The comet assistant lies above the catalogue: the program's start installs
// its SetOrbitComet (comet-file index), which the search calls for a comet.
using OrbitCometSetter = void (*)(int32_t index);
void SetOrbitCometSetter(OrbitCometSetter setter);

// Resolves the finder's catalogue and number text (or object row) into the
// selected object and the finder's found flag; redraws the data panel when
// redraw is set. An HR, Hipparcos or Tycho number that is not found leaves
// the selection's isSelected as it was.
void FindCatalogObject(int redraw);

// Appends digit d to the finder's number for the finder's catalogue when the
// catalogue takes it (range and digit count), with the messages of a list
// catalogue, a catalogue without records and a number already too long.
void FinderTypeDigit(int d);
