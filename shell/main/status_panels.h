#pragma once

// The main window's status bar `sbStatus`: four panels side by side, each a
// text of its own with its own width, drawn in the bar's own font. A text
// wider than its panel is shown shortened in the middle ("...") with the
// whole text as its tool tip; panelText() gives the whole text.

#include <QStatusBar>

#include <array>

class QLabel;

namespace sonorix {

class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent = nullptr);

    static constexpr int kPanelCount = 4;

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    int panelWidth(int panel) const;
    void setPanelWidth(int panel, int width);
    // Pixel width of a text in the bar's font.
    int textWidth(const QString& text) const;

private:
    void showText(int panel);

    std::array<QLabel*, kPanelCount> m_panels{};
    std::array<QString, kPanelCount> m_texts{};
};

}  // namespace sonorix
