// Drawing of the two bevels.

#include "shell/about/bevel_panel.h"

#include <QPainter>

namespace sonorix {

namespace {

// One bevel on `rect`: a raised one is light at the top and left and dark
// at the bottom and right; a lowered one the other way round.
void drawBevel(QPainter& painter, const QRect& rect, BevelPanel::Bevel bevel, const QPalette& palette)
{
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor topLeft = bevel == BevelPanel::Bevel::Raised ? light : dark;
    const QColor bottomRight = bevel == BevelPanel::Bevel::Raised ? dark : light;
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

}  // namespace

BevelPanel::BevelPanel(Bevel outer, Bevel inner, QWidget* parent)
    : QFrame(parent), m_outer(outer), m_inner(inner)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}

void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect outer = rect();
    drawBevel(painter, outer, m_outer, palette());
    drawBevel(painter, outer.adjusted(1, 1, -1, -1), m_inner, palette());
}

}  // namespace sonorix
