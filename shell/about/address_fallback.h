#pragma once

// What the About box offers when the web address could not be opened: a
// small box that shows the address ready to copy into a web browser.

#include <QString>

class QWidget;

namespace sonorix {

void offerAddressToCopy(QWidget* parent, const QString& address);

}  // namespace sonorix
