#pragma once

// The private configuration root of the embedded engine: the folder that the
// FIREBIRD variable names for our processes only. It holds our firebird.conf,
// which sets the server mode and then holds a copy of the system's own
// settings (or includes the system's file, when that includes others), so
// every other setting of the machine still applies; the system's other files
// are reached through links.
//
// The client library reads its configuration from the root, and the
// character-set module through "$(root)/intl". That module must be a real
// file there: the engine refuses a module it reached through a symbolic
// link, and the character sets (WIN1251 among them) are then "not defined".
// So intl/ holds a hard link or a copy of each module, renewed when the
// system's file changes.

#include <filesystem>
#include <optional>
#include <string>

namespace sonorix {

// The mode in which several processes open one database file at once, each
// through its own embedded engine coordinated by the lock folder.
inline constexpr const char* engineServerMode = "SuperClassic";

// The installation folder of the client library in use (Debian:
// /usr/lib/<arch>/firebird/3.0), found from the loaded library's location;
// empty when it cannot be found.
std::optional<std::filesystem::path> findSystemEngineRoot();

// The text of our firebird.conf, from the system's configuration file as it
// is now. The engine takes the first value it reads for a setting, so ours
// comes before the system's settings.
std::string engineConfiguration(const std::optional<std::filesystem::path>& systemConfiguration);

// Creates or refreshes `root` from `systemRoot`. Safe when several processes
// do it at once: they take turns (a lock file beside the root), and every
// file appears by an atomic rename, so a running engine never meets a
// half-written one. Returns the text of the root's firebird.conf. Throws
// std::filesystem::filesystem_error when the folder cannot be written.
std::string populateEngineRoot(const std::filesystem::path& root, const std::filesystem::path& systemRoot);

// True when the configuration `text` leaves the list of providers (the
// ways to a database: remote, embedded engine, loopback) at the engine's
// default: no "Providers" setting and no included file that may hold one.
bool leavesProvidersAtDefault(const std::string& text);

}  // namespace sonorix
