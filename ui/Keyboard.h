// Keys the program's tool windows share.
#pragma once

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace kestrix::ui {

// Escape closes a tool window (the chart, the comparison, the sweep, the
// period analysis), as it cancels a dialog.
inline void CloseOnEscape(QWidget& window) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    escape->setObjectName("closeOnEscape");
    QObject::connect(escape, &QShortcut::activated, &window, &QWidget::close);
}

// Keeps the keys in a tool window whose buttons change as a run starts or
// ends. `change` enables, disables, shows and hides them; when the control
// that had the window's focus before is no longer enabled and shown after,
// the focus goes to `to` (Cancel while a run is busy, Open after), where
// the toolkit would pass it on to whatever follows, or to nothing.
template <class Change> void KeepFocusAcross(QWidget& window, QWidget& to, Change change) {
    QWidget* had = window.focusWidget();
    change();
    const bool usable = had && had->isEnabled() && had->isVisibleTo(&window);
    if (had && !usable && to.isEnabled() && to.isVisibleTo(&window))
        to.setFocus(Qt::OtherFocusReason);
}

} // namespace kestrix::ui
