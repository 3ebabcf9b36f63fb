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

} // namespace kestrix::ui
