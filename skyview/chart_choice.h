// The object the user chose on the chart, kept in one place: ChartTarget
// (chart_state.h) holds its record, ChartChoice names the entry of tonight's
// list that stands for it. Only a choice writes them: a tap on the chart, a
// pick in the object popup, an object added to the list (AddToChartList),
// a form that hands an object to the chart (SetChartTimeAndTarget,
// HandChartEntry; a row picked in tonight's list is handed too). A pan, a zoom, a redraw, a view or mode switch, a return
// from another form and the list's filters leave them as they are: the
// list's current row is read from them (ShowChosenRow), and every form that
// acts on the chosen object (the object information, the goto, the compass
// chart, the list) reads ChartTarget.
#pragma once

#include <cstdint>

#include "catalog/object_record_codec.h"

struct SelectionEntry;

struct ChartChoiceRecord {
  int32_t made = 0;    // 1 once anything was chosen this run
  // The entry that stands for the chosen object, by its own object number,
  // catalogue code, name and place (which a filter, a sort or a refill leave
  // as they are; EntryStandsFor); catalog -1: the list holds none.
  int32_t number = 0, catalog = -1;
  char name[15] = "";
  float ra = 0, dec = 0;
  // What a form handed to the chart it opens next (HandChartEntry): handed 1,
  // and the list entry (an index of entries, never a shown row: a filter
  // makes the two differ), -1 when only the target was handed; and the
  // object that entry stood for then, which a sort or a deletion before the
  // chart opens moves to another entry.
  int32_t handed = 0;
  int32_t handedEntry = -1;
  int32_t handedNumber = 0, handedCatalog = -1;
  char handedName[15] = "";
  float handedRa = 0, handedDec = 0;
};
extern ChartChoiceRecord ChartChoice;

// The full record of a list entry: the catalogue's record by the entry's
// list code, with the entry's own number, catalogue code, type,
// constellation, place, magnitude, sizes and class; the entry's name when
// the catalogue gives none.
ObjectRecord ChartRecordOfEntry(const SelectionEntry& entry);

// A point of the sky as an object: its place (hours, degrees), the
// constellation it lies in at the program's date, the number given.
ObjectRecord SkyPointRecord(double raHours, double decDeg, int32_t number);

// rec becomes the chosen object, standing for list entry `entry` (-1: for
// none); the view follows it at the next drawing.
void ChooseChartObject(const ObjectRecord& rec, int entry);
// List entry `entry` becomes the chosen object, with its full record;
// nothing for an index outside the list.
void ChooseChartEntry(int entry);

// The index of the entry that stands for the chosen object, -1 when the list
// holds none; its shown row, -1 when the list does not show it.
int ChosenEntry();
int ChosenRow();
// Makes the list's current row the chosen object's (-1 when not shown) and
// its place its entry's (a planet's or comet's follows the chart's time);
// the row.
int ShowChosenRow();

// A form hands list entry `entry` (an index of entries, -1 none) to the chart
// it opens next: the chart chooses it at its opening. The list's current row
// is left as it is. SetChartTimeAndTarget hands entry 0 with the target.
void HandChartEntry(int entry);
// At the chart's opening: an entry handed over becomes the choice (the
// record handed with it kept when it is that entry's object); before any
// choice, the entry of the list's current row counts as handed. Then
// ShowChosenRow.
void TakeHandedChoice();

// Nothing chosen (program start, tests).
void ResetChartChoice();
