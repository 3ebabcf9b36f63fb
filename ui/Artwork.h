// The program's pictures (rotor schematic, logo, air-state pictures, toolbar
// icons, the program's icon), compiled in from resources/ and drawn from
// their vector sources at the screen's pixel density, so they stay sharp at
// any scale.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace kestrix::ui {

// Makes the compiled-in pictures available (safe to call more than once).
void InitArtwork();

// Draws the SVG picture ":/images/<name>.svg" to fill size (device-independent
// pixels). The pixmap holds size × ratio device pixels and says so, so Qt
// shows it at size without scaling it; ratio 0 means the highest pixel ratio
// of the screens the program runs on.
QPixmap Artwork(const QString& name, QSize size, qreal ratio = 0);

// A picture as an icon, drawn afresh for every size and density asked of it.
QIcon ArtworkIcon(const QString& name);

// The program's icon (the one the desktop entry names), for every window.
QIcon ProgramIcon();

} // namespace kestrix::ui
