// Where a window of the program opens: a dialog over the window it was asked
// from, never at the screen's centre far from it; always wholly on that
// window's screen.
#pragma once

#include <QRect>

class QScreen;
class QWidget;

namespace kestrix::ui {

// The outer rectangle of a window of outer size centred over ownerFrame,
// moved (and, for a window larger than the screen, cut) to lie on screen.
QRect OverPlacement(const QRect& ownerFrame, const QSize& outer, const QRect& screen);

// The outer rectangle of a tool window of outer size beside ownerFrame: on
// its right, else on its left (tops level), else below it, else above it
// (left edges level), the first of these that lies wholly on screen without
// covering the owner; where none does, the one that covers least of it.
// Always wholly on screen (cut to the screen's size when larger).
QRect BesidePlacement(const QRect& ownerFrame, const QSize& outer, const QRect& screen);

// Fits window, not shown yet, on owner's screen (FitOnScreen) and places it
// by placement (outer rectangles on owner's screen); it will get a frame like
// owner's. A window shown already stays where the user left it.
void PlaceBy(QWidget& window, const QWidget& owner,
             QRect (*placement)(const QRect&, const QSize&, const QRect&));
// PlaceBy with BesidePlacement.
void PlaceBeside(QWidget& window, const QWidget& owner);

// Places window, not shown yet, centred over owner by OverPlacement. A window
// that is shown already stays where the user left it.
void PlaceOver(QWidget& window, const QWidget& owner);

// Makes window, not shown yet, no larger than screen's free area leaves room
// for, its frame included, so that all of it (its buttons at the bottom)
// can be seen when it opens. A larger screen leaves its size as it is.
void FitOnScreen(QWidget& window, const QScreen* screen);

} // namespace kestrix::ui
