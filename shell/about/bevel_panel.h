#pragma once

// A panel framed by two one-pixel bevels, an outer and an inner one, each
// raised or lowered, as classic dialog panels are drawn.

#include <QFrame>

namespace sonorix {

class BevelPanel : public QFrame {
    Q_OBJECT
public:
    enum class Bevel { Lowered, Raised };

    BevelPanel(Bevel outer, Bevel inner, QWidget* parent = nullptr);

    Bevel outerBevel() const { return m_outer; }
    Bevel innerBevel() const { return m_inner; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Bevel m_outer;
    Bevel m_inner;
};

}  // namespace sonorix
