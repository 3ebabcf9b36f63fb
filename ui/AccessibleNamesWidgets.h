// The widget side of the accessible names: captions that a screen reader need
// not read on their own.
#pragma once

class QLabel;

namespace kestrix::ui {

// Marks label as the caption of a control whose accessible name already
// carries it (a unit beside a field, "Sensible" beside the sensible heat):
// the label stays on the screen as it is, but assistive technology is told it
// is not shown, so that reading the window does not repeat the caption as a
// label of its own.
void MarkCaptionForSight(QLabel& label);

} // namespace kestrix::ui
