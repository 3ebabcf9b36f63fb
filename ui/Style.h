// The look the program's windows are designed for: the Fusion style, so that
// frames, buttons and the Calc button's colours draw alike on every desktop;
// fonts of families that are installed, never a generic name that fontconfig
// may answer with a typewriter face; and the program's icon on every window.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace kestrix::ui {

// Sets the style, the default font and the window icon of the application.
// Call once, right after the QApplication is created.
void ApplyKestrixStyle();

// The designed faces, each drawn with an installed proportional family:
// "Arial" with its metric twin Liberation Sans, "MS Sans Serif" with DejaVu
// Sans, "MS Serif" with DejaVu Serif (each falls back to the other families
// the program depends on).
QFont ArialFont(double points, bool bold = false);
QFont SansFont(double points, bool bold = false);
QFont SerifFont(double points);

// The family SansFont uses; the application's default font has it too.
QString SansFamily();

// The background of the program's windows and of every frame and field on them.
QColor WindowBackColour();
// The system's button face (for a widget, the face its class is drawn with):
// the background of headings and of the Calc button while its results are
// current.
QColor ButtonFaceColour(const QWidget* widget = nullptr);

// Fills widget's background (window and field colours) with colour.
void SetBackColour(QWidget* widget, const QColor& colour);
// Draws widget's text (a label's, a frame's caption) in colour.
void SetTextColour(QWidget* widget, const QColor& colour);
// Paints a push button's face in colour.
void SetButtonColour(QWidget* button, const QColor& colour);

} // namespace kestrix::ui
