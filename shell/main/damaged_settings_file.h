#pragma once

// A settings file that Qt cannot read as an INI file at all (random bytes,
// a file cut in the middle of a multi-byte character) leaves QSettings in
// its format-error state for good: every value reads as its default, and
// every write fails, so the program would refuse to store the dictionary's
// location and close at start. Such a file is moved aside, to the same
// name with ".damaged" added (replacing an older one), and the settings
// start afresh from the defaults.

#include <memory>

class QSettings;

namespace sonorix {

// When `settings` reports a format error: moves its file aside and
// replaces `settings` by a fresh INI store on the same file name. Nothing
// happens to a file that reads, however odd its values.
void setAsideDamagedSettingsFile(std::unique_ptr<QSettings>& settings);

}  // namespace sonorix
