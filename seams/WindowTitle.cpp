#include "WindowTitle.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>

namespace kestrix::ui {

int TitleBarWidth(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    // The window's icon and up to three buttons with their margins, and a
    // quarter more text for a window manager whose title font runs wider.
    constexpr int kDecoration = 110;
    return QFontMetrics(font).horizontalAdvance(title) * 5 / 4 + kDecoration;
}

} // namespace kestrix::ui
