// How wide a window must be for its title to show in full.
#pragma once

#include <QString>

namespace kestrix::ui {

// The narrowest client width at which a window manager shows title in full
// beside the window's icon and buttons (an estimate from the application's
// bold font: the window manager draws its own).
int TitleBarWidth(const QString& title);

} // namespace kestrix::ui
