// Where a window of the program opens; see WindowPlacement.h.
#include "WindowPlacement.h"

#include <QLayout>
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

QRect BesidePlacement(const QRect& ownerFrame, const QSize& outer, const QRect& screen) {
    constexpr int kGap = 8; // between the two windows
    const int width = std::min(outer.width(), screen.width());
    const int height = std::min(outer.height(), screen.height());
    const auto onScreen = [&](int x, int y) {
        return QRect(std::clamp(x, screen.x(), screen.right() + 1 - width),
                     std::clamp(y, screen.y(), screen.bottom() + 1 - height), width, height);
    };
    const QRect candidates[] = {
        onScreen(ownerFrame.right() + 1 + kGap, ownerFrame.y()),
        onScreen(ownerFrame.x() - kGap - width, ownerFrame.y()),
        onScreen(ownerFrame.x(), ownerFrame.bottom() + 1 + kGap),
        onScreen(ownerFrame.x(), ownerFrame.y() - kGap - height),
    };
    const auto covered = [&](const QRect& r) {
        const QRect common = r.intersected(ownerFrame);
        return common.isEmpty() ? 0LL : static_cast<long long>(common.width()) * common.height();
    };
    return *std::min_element(
        std::begin(candidates), std::end(candidates),
        [&](const QRect& a, const QRect& b) { return covered(a) < covered(b); });
}

namespace {

// Sets window's outer rectangle to where placement puts it beside or over
// owner on owner's screen. The window has no frame of its own yet; it will
// get one like its owner's.
void Place(QWidget& window, const QWidget& owner,
           QRect (*placement)(const QRect&, const QSize&, const QRect&)) {
    const QRect ownerFrame = owner.frameGeometry();
    const QRect ownerClient = owner.geometry();
    const QMargins frame(
        ownerClient.left() - ownerFrame.left(), ownerClient.top() - ownerFrame.top(),
        ownerFrame.right() - ownerClient.right(), ownerFrame.bottom() - ownerClient.bottom());
    const QSize outer = window.size().grownBy(frame);
    const QRect area = owner.screen() ? owner.screen()->availableGeometry() : ownerFrame;
    // The client area, as the window's geometry is set (its frame goes
    // around it); move() would place the frame's corner there instead.
    window.setGeometry(placement(ownerFrame, outer, area).marginsRemoved(frame));
}

} // namespace

void PlaceBy(QWidget& window, const QWidget& owner,
             QRect (*placement)(const QRect&, const QSize&, const QRect&)) {
    if (window.isVisible())
        return;
    FitOnScreen(window, owner.screen());
    Place(window, owner, placement);
}

void PlaceBeside(QWidget& window, const QWidget& owner) {
    PlaceBy(window, owner, &BesidePlacement);
}

void PlaceOver(QWidget& window, const QWidget& owner) {
    if (window.isVisible())
        return;
    Place(window, owner, &OverPlacement);
}

void FitOnScreen(QWidget& window, const QScreen* screen) {
    if (!screen || window.isVisible())
        return;
    // The size its layout allows: a window cannot be made smaller than that
    // later, when it is shown.
    if (QLayout* layout = window.layout())
        layout->activate();
    // Room for a window manager's frame and title bar.
    const QSize frame(24, 48);
    const QSize fit = window.size().boundedTo(screen->availableGeometry().size() - frame);
    if (fit != window.size())
        window.resize(fit);
}

} // namespace kestrix::ui
