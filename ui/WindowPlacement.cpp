// Where a window of the program opens; see WindowPlacement.h.
#include "WindowPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kestrix::ui {

QRect OverPlacement(const QRect& ownerFrame, const QSize& outer, const QRect& screen) {
    const int width = std::min(outer.width(), screen.width());
    const int height = std::min(outer.height(), screen.height());
    const QPoint centre = ownerFrame.center();
    const int x = std::clamp(centre.x() - width / 2, screen.x(), screen.right() + 1 - width);
    const int y = std::clamp(centre.y() - height / 2, screen.y(), screen.bottom() + 1 - height);
    return QRect(x, y, width, height);
}

void PlaceOver(QWidget& window, const QWidget& owner) {
    if (window.isVisible())
        return;
    // The window has no frame of its own yet; it will get one like its owner's.
    const QRect ownerFrame = owner.frameGeometry();
    const QRect ownerClient = owner.geometry();
    const QMargins frame(
        ownerClient.left() - ownerFrame.left(), ownerClient.top() - ownerFrame.top(),
        ownerFrame.right() - ownerClient.right(), ownerFrame.bottom() - ownerClient.bottom());
    const QSize outer = window.size().grownBy(frame);
    const QRect area = owner.screen() ? owner.screen()->availableGeometry() : ownerFrame;
    // The client area, as the window's geometry is set (its frame goes
    // around it); move() would place the frame's corner there instead.
    window.setGeometry(OverPlacement(ownerFrame, outer, area).marginsRemoved(frame));
}

void FitOnScreen(QWidget& window, const QScreen* screen) {
    if (!screen || window.isVisible())
        return;
    // Room for a window manager's frame and title bar.
    const QSize frame(24, 48);
    const QSize fit = window.size().boundedTo(screen->availableGeometry().size() - frame);
    if (fit != window.size())
        window.resize(fit);
}

} // namespace kestrix::ui
