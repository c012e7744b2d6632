#pragma once

// The font the windows' fixed layouts were drawn for: "MS Sans Serif" at
// 8 points where the system has it, else the desktop's own family at
// 8 points. The main window's controls and the About box use it.

#include <QFont>

namespace sonorix {

QFont classicWindowFont();

}  // namespace sonorix
