#pragma once

// The program's icon at every size it is drawn in (16 to 256 pixels), for
// the main window and the application. Needs the `sonorix_assets` resource,
// which linking the library brings along.

#include <QIcon>

namespace sonorix {

QIcon programIcon();

}  // namespace sonorix
