#pragma once

// How a dictionary name is read: a file of this machine, or a database on a
// server. The one rule every part of the program uses.

#include <string>

namespace sonorix {

// True for a name the remote provider takes: "host:path", "host/port:path",
// "[v6 address]:path", "[v6 address]/port:path", "\\\\host\\path" and any name
// holding "://" ("inet://host/path"). Local, whatever else they hold: a name
// without a colon; a drive letter ("C:\\...", "x:d.fdb"); a name that starts
// with "/", "." or "\\" (one backslash); a name whose host part holds a
// backslash or more than one "/".
bool isServerDatabaseName(const std::string& name);

}  // namespace sonorix
