// Answers each request of the help scheme with the object from the help
// file, or with a short page of ours when the file does not hold it.

#include "shell/help/help_scheme_handler.h"

#include "shell/help/chm_file.h"
#include "shell/help/help_scheme.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>

namespace sonorix {

HelpSchemeHandler::HelpSchemeHandler(QObject* parent) : QWebEngineUrlSchemeHandler(parent)
{}

void HelpSchemeHandler::setHelpFile(std::shared_ptr<const ChmFile> file)
{
    m_file = std::move(file);
}

void HelpSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const std::string path = helpObjectPath(job->requestUrl());
    if (!m_file || path.empty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }

    QByteArray body;
    QByteArray contentType = helpContentType(path);
    if (const auto bytes = m_file->read(path)) {
        body = QByteArray::fromStdString(*bytes);
    } else if (contentType == "text/html") {
        // A link to a topic that is not there: say so on the page rather
        // than leaving the web engine's blank error page.
        const QString topic = QString::fromLatin1(path).toHtmlEscaped();
        const QString file = QString::fromLocal8Bit(m_file->path()).toHtmlEscaped();
        body = QStringLiteral(
                   "<html><head><meta charset=\"utf-8\"><title>Topic not found</title></head><body "
                   "style=\"font-family: sans-serif; margin: 16px\"><h3>Topic not found</h3>"
                   "<p>The topic <b>%1</b> is not in the help file %2.</p></body></html>")
                   .arg(topic, file)
                   .toUtf8();
    } else {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }

    auto* buffer = new QBuffer(job);
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    job->reply(contentType, buffer);
}

}  // namespace sonorix
