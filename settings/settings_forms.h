// The settings forms: the observing site and the site list (the preference
// pages are in settings/pref_pages.h).
#pragma once

#include <cstdint>

#include "platform/messages.h"
#include "settings/city_list.h"
#include "settings/location_form.h"
#include "settings/pref_pages.h"


