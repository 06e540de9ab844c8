// The main menu's ten summary lines composed in the form's order: the site
// line at the position, the time lines below it, the Sun and Moon below those.
#pragma once

#include <string_view>

#include "app/main_menu_summary.h"

inline SummaryLines ComposeTenLines(const SummaryPosition& at, std::string_view siteName, const SummaryMoment& moment,
                                    const SummaryValues& values) {
  SummaryLines all = ComposeSiteLine(at, siteName, moment);
  auto append = [&all](const SummaryLines& part) {
    all.items.insert(all.items.end(), part.items.begin(), part.items.end());
    all.end = part.end;
  };
  append(ComposeTimeLines(all.end, moment, values.siderealTime));
  append(ComposeSunMoonLines(all.end, values));
  return all;
}
