/*
 * Keeps each panel's whole text apart from its label, which shows only what fits. Changing a text
 * or a width runs the same fitting step again, so label and tool tip follow both.
 */
#include "shell/main/status_panels.h"

#include <QFontMetrics>
#include <QLabel>

namespace sonorix {

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("sbStatus"));
    setSizeGripEnabled(true);
    static constexpr std::array<int, kPanelCount> startWidths{250, 100, 100, 250};
    for (int i = 0; i < kPanelCount; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("sbStatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        panel->setFixedWidth(startWidths[i]);
        addWidget(panel);
        m_panels[i] = panel;
    }
}

QString StatusPanels::panelText(int panel) const
{
    return m_texts.at(panel);
}

void StatusPanels::setPanelText(int panel, const QString& text)
{
    m_texts.at(panel) = text;
    showText(panel);
}

void StatusPanels::showText(int panel)
{
    // at() throws for a panel number out of range, which also covers the plain index into m_texts
    // below.
    QLabel* label = m_panels.at(panel);
    // What frame, margin and two spare pixels leave: 250 wide with a one-pixel frame and no margin
    // gives 246.
    const int room = label->width() - 2 * label->frameWidth() - label->margin() * 2 - 2;
    const QString& text = m_texts[panel];
    const QString shown = QFontMetrics(label->font()).elidedText(text, Qt::ElideMiddle, room);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}

int StatusPanels::panelWidth(int panel) const
{
    // setFixedWidth sets minimum and maximum alike, so the minimum is the width last set.
    return m_panels.at(panel)->minimumWidth();
}

void StatusPanels::setPanelWidth(int panel, int width)
{
    m_panels.at(panel)->setFixedWidth(width);
    showText(panel);
}

int StatusPanels::textWidth(const QString& text) const
{
    return QFontMetrics(font()).horizontalAdvance(text);
}

}  // namespace sonorix
