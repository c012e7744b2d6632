// Registration of the help scheme and the mapping between its addresses
// and the objects of a help file.

#include "shell/help/help_scheme.h"

#include "shell/help/chm_file.h"

#include <QWebEngineUrlScheme>

namespace sonorix {

void registerHelpUrlScheme()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // A host part makes the engine resolve relative links and style sheets
    // against the page, as it does for ordinary web addresses.
    QWebEngineUrlScheme scheme(kHelpScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl helpTopicUrl(const std::string& target)
{
    const std::string path = normalizeObjectPath(target);
    QUrl url;
    url.setScheme(QString::fromLatin1(kHelpScheme));
    url.setHost(QString::fromLatin1(kHelpHost));
    url.setPath(QString::fromLatin1(path.empty() ? "/" : path));
    if (const auto hash = target.find('#'); hash != std::string::npos && hash + 1 < target.size())
        url.setFragment(QString::fromLatin1(target.substr(hash + 1)));
    return url;
}

std::string helpObjectPath(const QUrl& url)
{
    if (url.scheme() != QLatin1String(kHelpScheme))
        return {};
    return normalizeObjectPath(url.path().toLatin1().toStdString());
}

QByteArray helpContentType(const std::string& objectPath)
{
    const auto dot = objectPath.rfind('.');
    QByteArray extension = dot == std::string::npos
                               ? QByteArray()
                               : QByteArray::fromStdString(objectPath.substr(dot + 1)).toLower();
    if (extension == "htm" || extension == "html")
        return "text/html";
    if (extension == "css")
        return "text/css";
    if (extension == "png")
        return "image/png";
    if (extension == "gif")
        return "image/gif";
    if (extension == "jpg" || extension == "jpeg")
        return "image/jpeg";
    if (extension == "svg")
        return "image/svg+xml";
    if (extension == "txt" || extension == "hhc" || extension == "hhk")
        return "text/plain";
    return "application/octet-stream";
}

}  // namespace sonorix
