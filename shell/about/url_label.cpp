// The link label's look and its click.

#include "shell/about/url_label.h"

#include <QMouseEvent>

namespace sonorix {

UrlLabel::UrlLabel(const QString& address, QWidget* parent) : QLabel(address, parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    applyColor();
}

void UrlLabel::setVisited(bool visited)
{
    m_visited = visited;
    applyColor();
}

QColor UrlLabel::linkColor() const
{
    return palette().color(QPalette::WindowText);
}

void UrlLabel::applyColor()
{
    // The highlight colour of the scheme in force, taken from the parent so
    // that a change of scheme is followed.
    const QPalette scheme = parentWidget() ? parentWidget()->palette() : QPalette();
    QPalette own = palette();
    own.setColor(QPalette::WindowText, m_visited ? visitedColor() : scheme.color(QPalette::Highlight));
    setPalette(own);
}

void UrlLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void UrlLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

void UrlLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        applyColor();
}

}  // namespace sonorix
