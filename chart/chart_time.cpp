#include "chart/chart_time.h"

#include "catalog/object_record_codec.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "shell/compat.h"
#include "shell/device_utils.h"

namespace {
bool timeEverUpdated = false;
uint32_t lastTimeUpdate = 0;
ChartTimeAndTarget chartTarget;
}  // namespace

void SetChartTimeAndTarget(const ObjectRecord* target, int year, int month, int day, int hour, int minute) {
  chartTarget.year = year;
  chartTarget.month = month;
  chartTarget.day = day;
  chartTarget.hour = hour;
  chartTarget.minute = minute;
  chartTarget.centred = target != nullptr;
  if (target) {
    chartTarget.ra = target->Ra;
    chartTarget.dec = target->Dec;
  }
}

const ChartTimeAndTarget& ChartTarget() { return chartTarget; }

int UpdateCurrentTime(int force) {
  const uint32_t now = GetSeconds();
  if (force != 1 && timeEverUpdated && now - lastTimeUpdate < 300) return 0;
  timeEverUpdated = true;
  lastTimeUpdate = now;
  if (Preferences.TimeUpdate == 0) {
    int y, mo, d, h, mi, s;
    GetLocalDateTime(&y, &mo, &d, &h, &mi, &s);
    SetCurrentDateTime(y, mo, d, h, mi, s);
  }
  ComputeMoonState(CurrentYear, CurrentMonth, CurrentDay, CurrentHour);
  return 1;
}

void ComputeMoonState(int, int, int, int) {}
