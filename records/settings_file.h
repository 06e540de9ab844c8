// The settings file: the settings record and the observing site (with its
// three stored sites) kept from one run to the next in the user folder.
//
// Layout, little-endian 32-bit words: word 0 the check value (CRC-32 of every
// byte after it), word 1 the tag "ORVS", word 2 the format (1), word 3 the
// number of bytes that follow; then the 244 words of Preferences and the site
// packed field by field (126 bytes). The file is always written whole through
// a temporary file, so a failed write leaves the previous one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/preferences.h"

inline constexpr char kSettingsFileName[] = "orvinelle_settings.dat";

std::vector<uint8_t> EncodeSettings(const PreferencesRecord& prefs, const ObserverSiteRecord& site);
// False, with the records untouched, for a short, corrupt or foreign image.
// Texts read are always terminated within their fields.
bool DecodeSettings(const uint8_t* data, size_t size, PreferencesRecord& prefs, ObserverSiteRecord& site);

// Where SavePreferences writes and LoadPreferences reads; empty (the start
// value) turns both into no-ops.
void SetSettingsFilePath(std::string path);
const std::string& SettingsFilePath();

// Reads the file into Preferences and ObserverSite when it is present and
// valid; returns whether it did. Nothing is shown either way.
bool LoadPreferences();
// Writes Preferences and ObserverSite to the settings file.
void SavePreferences();
