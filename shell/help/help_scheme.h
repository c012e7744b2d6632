#pragma once

// The URL scheme through which the help viewer's web view reads the pages
// of a help file: sonorix-help://chm/<path inside the file>.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <string>

namespace sonorix {

inline constexpr const char* kHelpScheme = "sonorix-help";
inline constexpr const char* kHelpHost = "chm";

// Registers the scheme with the web engine. Must run once, before the
// QApplication is created; the program entry calls it first thing.
void registerHelpUrlScheme();

// The address of an object of the help file, from a link target as the
// contents or index write it ("result_page.htm#styles").
QUrl helpTopicUrl(const std::string& target);

// The object path that an address of the scheme names ("/result_page.htm"),
// or an empty text when the address is not one of ours.
std::string helpObjectPath(const QUrl& url);

// The content type to serve an object of the help file with.
QByteArray helpContentType(const std::string& objectPath);

}  // namespace sonorix
