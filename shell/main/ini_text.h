#pragma once

// The text of an INI settings file as QSettings reads it back: each value
// under "[first level of its key]", the rest of its key with "\" between
// levels, names and sections escaped as QSettings does ("Form%20State"),
// and every value a string with its quotes, backslashes and control
// characters escaped, in quotes where QSettings would put them. The store
// writes it through the program's own file writer; QSettings only reads.

#include <QByteArray>
#include <QString>

#include <map>

namespace sonorix {

// `values` by their QSettings key ("Form State/Main/Top"), as file text.
QByteArray iniFileText(const std::map<QString, QString>& values);

}  // namespace sonorix
