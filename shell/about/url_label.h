#pragma once

// A label that is a web link: the address underlined in the palette's
// highlight colour with a hand cursor, purple once it has been visited.

#include <QLabel>

namespace sonorix {

class UrlLabel : public QLabel {
    Q_OBJECT
public:
    explicit UrlLabel(const QString& address, QWidget* parent = nullptr);

    bool isVisited() const { return m_visited; }
    void setVisited(bool visited);

    // The colour the text is drawn in now.
    QColor linkColor() const;

    static QColor visitedColor() { return QColor(128, 0, 128); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColor();

    bool m_visited = false;
    bool m_pressed = false;
};

}  // namespace sonorix
