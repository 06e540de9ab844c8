/*
 * Holds the satellites form's shared state and the functions that fill or read it.
 * LoadSatelliteRecord turns a record index into checked, decoded elements in SatelliteFormState;
 * the two Julian date functions read SatelliteFormDate; ShowSatelliteControls fits the window's
 * controls to a page. PeekSatelliteRecord reads the same file but leaves that state alone.
 */
#include "skyevents/satellite_state.h"

#include <cstdio>
#include <string>

#include "catalog/catalog_files.h"
#include "catalog/catalog_set.h"
#include "catalog/record_file.h"
#include "compute/calendar.h"
#include "platform/core/info.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/satellites_template.h"
#include "shell/compat.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/modal_dialogs.h"
#include "shell/paged_form.h"

SatelliteFormDateRecord SatelliteFormDate;
SatelliteFormStateRecord SatelliteFormState;

plat::WindowId SatelliteFormDialog = 0;

namespace {

// The text of the loaded record: CurrentSatelliteRecord points into it.
SatelliteRecord loadedText;

SatelliteFormStateRecord& SatelliteStateS() { return SatelliteFormState; }

}  // namespace

int PeekSatelliteRecord(int32_t index, SatelliteRecord* out) {
  RecordFile* f = SatelliteSlot.File.get();
  // The size test has to come before the decoding: DecodeSatelliteRecord gets a bare pointer and
  // no length.
  if (!f || f->RecordSize < sizeof(SatelliteRecord) || index < 0 || index >= SatelliteCount()) return 0;
  const uint8_t* r = ReadRecord(*f, index);
  if (!r) return 0;
  DecodeSatelliteRecord(r, out);
  return 1;
}

int LoadSatelliteRecord(int32_t index, bool announce) {
  SatelliteFormStateRecord& s = SatelliteStateS();
  // Cleared before anything can fail, so both early returns leave it false.
  s.recordUsable = false;
  if (!s.record) s.record = std::make_unique<SatelliteRecord>();
  if (!s.elements) s.elements = std::make_unique<TLEElements>();
  if (!GetSatelliteRecord(index, s.record.get())) return -1;
  // The copy outlives s.record, which FreeSatelliteBuffers deletes, so the pointers taken below
  // still reach live text after the form has closed.
  loadedText = *s.record;
  CurrentSatelliteRecord = {TLEFieldText(loadedText.Name), TLEFieldText(loadedText.Line1),
                            TLEFieldText(loadedText.Line2)};
  std::string reason;
  // A damaged set puts the elements back to their defaults; otherwise the satellite loaded before
  // would lend its orbit to this name.
  if (!CheckTLE(CurrentSatelliteRecord.line1, CurrentSatelliteRecord.line2, &reason)) {
    if (announce) ShowInfo(std::string(CurrentSatelliteRecord.name) + ": damaged element set", reason);
    *s.elements = TLEElements{};
    return 0;
  }
  // Reached only with lines that passed CheckTLE, and recordUsable is set after the decoding, so a
  // true flag means the elements belong to this record.
  DecodeTLE(CurrentSatelliteRecord.line1, CurrentSatelliteRecord.line2, s.elements.get());
  s.recordUsable = true;
  return 1;
}

double SatelliteFormJDUT() {
  const SatelliteFormDateRecord& d = SatelliteFormDate;
  return DateTimeToJD(d.year, d.month, d.day, d.hour, d.minute, d.second, ObserverSite.GmtOffset);
}

double SatelliteFormJDLocal() {
  const SatelliteFormDateRecord& d = SatelliteFormDate;
  // Offset 0 takes the civil time as it stands, which is how trackTime and the pass times are
  // kept.
  return DateTimeToJD(d.year, d.month, d.day, d.hour, d.minute, d.second, 0);
}

void WriteSatelliteDateFields() {
  const SatelliteFormDateRecord& d = SatelliteFormDate;
  WriteDateStrip(kCtlSatDate, kCtlSatTime, d.year, d.month, d.day, d.hour, d.minute);
}

void ShowSatelliteControls(int page) {
  if (!SatelliteFormDialog) return;
  static constexpr int kAll[] = {kCtlSatName, kCtlSatStep, kCtlSatFov, kCtlSatMinElevation, kCtlSatPasses,
                                 kCtlSatSkyTrack, kCtlSatNow, kCtlSatDate, kCtlSatTime, kCtlSatLine1,
                                 kCtlSatLine2, kCtlSatExport};
  // A page number outside the enum shows none of these controls.
  auto shown = [page](int id) {
    switch (page) {
      case kSatInfo:
      case kSatGlobe:
        return id == kCtlSatName || id == kCtlSatStep || id == kCtlSatNow || id == kCtlSatDate || id == kCtlSatTime;
      case kSatSky:
        return id == kCtlSatName || id == kCtlSatFov || id == kCtlSatNow || id == kCtlSatDate || id == kCtlSatTime;
      case kSatPass:
      case kSatNext:
        return (id == kCtlSatName && page == kSatPass) || id == kCtlSatMinElevation || id == kCtlSatPasses ||
               id == kCtlSatSkyTrack || id == kCtlSatNow || id == kCtlSatDate || id == kCtlSatTime;
      case kSatData:
        return id == kCtlSatName || id == kCtlSatLine1 || id == kCtlSatLine2 || id == kCtlSatExport;
    }
    return false;
  };
  bool hidden = false;
  for (int id : kAll) {
    const bool show = shown(id);
    // Read before ShowControl changes it: the erasing below is needed just when a visible control
    // goes away.
    const bool was = plat::IsWindowVisible(plat::GetDialogItem(SatelliteFormDialog, id));
    ShowControl(SatelliteFormDialog, id, show ? 1 : 0);
    hidden = hidden || (was && !show);
  }
  // The form's context clipped the controls away: a new one reaches the
  // places the hidden ones leave, which are erased.
  if (!hidden) return;
  SetDrawWindow(SatelliteFormDialog, plat::GetDC(SatelliteFormDialog));
  // Goes by the page's rule and not by what was hidden just now, so places emptied earlier are
  // erased again too.
  for (int id : kAll) {
    if (shown(id)) continue;
    Rect r{};
    GetObjectBounds(SatelliteFormDialog, id, &r);
    EraseRect(&r, 0);
  }
}

