// The settings file: the settings record and the observing site (with its
// three stored sites) kept from one run to the next in the user folder.
//
// Layout, little-endian 32-bit words: word 0 the check value (CRC-32 of every
// byte after it), word 1 the tag "ORVS", word 2 the format (1), word 3 the
// number of bytes that follow; then the 244 words of Preferences and the site
// packed field by field (126 bytes). Format 2 adds the device paths of the
// scope, GPS and camera ports, each a 16-bit length and its bytes; format-1
// files still load (with no paths). Every format keeps those four words, so a
// file of a newer format is known as one. The file is always written whole
// through a temporary file, so a failed write leaves the previous one.
//
// A file that is there but cannot be used (unreadable, not a regular file,
// damaged, an unknown format) is moved aside once as "<name>.bad" and the
// program starts with start values; a file of a newer format is left alone,
// and this run does not save over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/preferences.h"

inline constexpr char kSettingsFileName[] = "orvinelle_settings.dat";

// The device paths of the rows chosen for the three serial ports ("" for
// none), so that a re-plugged adapter keeps its choice.
struct SerialPortPaths {
  std::string scope, gps, camera;
  friend bool operator==(const SerialPortPaths&, const SerialPortPaths&) = default;
};
// Read by LoadPreferences, written by SavePreferences.
extern SerialPortPaths SettingsPortPaths;

std::vector<uint8_t> EncodeSettings(const PreferencesRecord& prefs, const ObserverSiteRecord& site,
                                    const SerialPortPaths& ports = {});

enum class SettingsImage { Good, Damaged, Newer };
// What an image holds; for any other than Good, why (such as "unknown format 7").
SettingsImage CheckSettings(const uint8_t* data, size_t size, std::string* reason = nullptr);
// False, with the records untouched, for a short, corrupt or foreign image.
// Texts read are always terminated within their fields.
bool DecodeSettings(const uint8_t* data, size_t size, PreferencesRecord& prefs, ObserverSiteRecord& site,
                    SerialPortPaths* ports = nullptr);

// Where SavePreferences writes and LoadPreferences reads; empty (the start
// value) turns both into no-ops. Setting it allows saving again.
void SetSettingsFilePath(std::string path);
// The file kSettingsFileName of the user folder, wherever the folder the run
// holds is when it is saved (plat::UserFolderPath).
void UseUserFolderSettingsFile();
std::string SettingsFilePath();

enum class SettingsLoad {
  Loaded,    // the file's settings are in the records
  Missing,   // there is no file
  SetAside,  // the file could not be used and was moved aside as ".bad"
  Kept,      // the file could not be used or is of a newer format, and stays
             // as it is: this run does not save the settings
};
// Reads the file into Preferences and ObserverSite when it is present and
// valid. For SetAside and Kept, message (when given) gets one text for the
// user naming the file and the reason; nothing is shown here.
SettingsLoad LoadPreferences(std::string* message = nullptr);
// Writes Preferences and ObserverSite to the settings file: a new one readable
// and writable by the user alone (mode 0600), one replaced with the
// permissions it had; while saves go beside (plat::SavesBeside), or once
// another has changed the file since LoadPreferences read it (see
// platform/core/saved_versions.h), a new file beside it. True when written,
// and when there is
// nothing to do (no path, or this run keeps its hands off the file); false
// when the write failed, with error naming the file and the reason.
bool SavePreferences(std::string* error = nullptr);
