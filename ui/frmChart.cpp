// The psychrometric chart window.
#include "frmChart.h"

#include "ChartPainter.h"
#include "Keyboard.h"
#include "Seams.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolTip>

#include <algorithm>

namespace kestrix::ui {

namespace {

const QString kExportTitle = QStringLiteral("Export Chart");
const QString kExportFilter = QStringLiteral("PNG picture (*.png);;SVG drawing (*.svg)");
const QString kAccessibleName = QStringLiteral("Psychrometric chart");

} // namespace

frmChart::frmChart(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("frmChart");
    setWindowTitle("Psychrometric Chart");
    setMouseTracking(true);
    setMinimumSize(480, 320);
    resize(900, 600);
    // Qt does not erase the background before paintEvent, so any pixel that DrawLayout and the
    // focus ring leave unpainted keeps its old contents.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The air states are reached from the keyboard too: the arrow keys step
    // from one to the next, Enter shows its values as the mouse does, the
    // menu key opens Export Chart…
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(kAccessibleName);
    CloseOnEscape(*this);
}

void frmChart::SetModel(const chart::ChartModel& model) {
    model_ = model;
    // The layout is marked stale before reselecting, so SelectState clamps the index to the marks
    // of the new model rather than the old ones.
    layoutDirty_ = true;
    if (selected_ >= 0)
        SelectState(selected_); // its values may have changed
    update();
}

QString frmChart::StateText(int index) const {
    // Here index is a place in model_.states (a StateId), not a place in the layout's marks as
    // selected_ is.
    const auto id = static_cast<chart::StateId>(index);
    const chart::AirState& s = model_.states[static_cast<std::size_t>(index)];
    QStringList rows;
    for (const auto& [caption, value] : chart::StateRows(model_, id))
        rows << QString::fromStdString(caption) + ' ' + QString::fromStdString(value);
    return QString::fromStdString(s.name) + ": " + rows.join(QStringLiteral(", "));
}

void frmChart::SelectState(int index) {
    const std::vector<chart::StateMark>& marks = Layout().marks;
    // With no marks the clamp below would get an upper bound of -1, so the selection and the
    // accessible texts are cleared instead.
    if (marks.empty()) {
        selected_ = -1;
        setAccessibleName(kAccessibleName);
        setAccessibleDescription(QString());
        return;
    }
    // Out-of-range requests land on an end: with 4 marks, 7 selects 3 and -2 selects 0. This is
    // why Home and End below need no check of their own.
    selected_ = std::clamp(index, 0, static_cast<int>(marks.size()) - 1);
    // The selection is a place in the marks, but names and values come from the state that mark
    // stands for; the two orders need not match.
    const int state = static_cast<int>(marks[static_cast<std::size_t>(selected_)].id);
    // The name says which state is selected, the description its values: a
    // screen reader reads both as the selection moves.
    setAccessibleName(kAccessibleName + QStringLiteral(", ") +
                      QString::fromStdString(model_.states[static_cast<std::size_t>(state)].name));
    setAccessibleDescription(StateText(state));
    update();
}

void frmChart::ShowSelectedState() {
    if (selected_ < 0)
        return;
    const chart::StateMark& mark = Layout().marks[static_cast<std::size_t>(selected_)];
    const QPoint at(static_cast<int>(mark.at.x), static_cast<int>(mark.at.y));
    // ToolTipAt hit-tests the point, so a mark whose truncated position misses its state gives an
    // empty text and no tip is shown.
    const QString text = ToolTipAt(QPointF(at));
    if (!text.isEmpty())
        QToolTip::showText(mapToGlobal(at), text, this);
}

void frmChart::keyPressEvent(QKeyEvent* event) {
    const int count = static_cast<int>(Layout().marks.size());
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (count > 0)
            SelectState(selected_ < 0 ? 0 : (selected_ + 1) % count);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (count > 0)
            SelectState(selected_ <= 0 ? count - 1 : selected_ - 1);
        break;
    case Qt::Key_Home:
        SelectState(0);
        break;
    case Qt::Key_End:
        SelectState(count - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter with nothing selected first picks the first state, so it always shows something
        // when there are states.
        if (selected_ < 0)
            SelectState(0);
        ShowSelectedState();
        break;
    default:
        // Keys not handled here go to QWidget unaccepted, and the return skips the accept below.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

const chart::ChartLayout& frmChart::Layout() {
    // The layout is cached until a resize or a new model marks it stale. That is why Layout is not
    // const.
    if (layoutDirty_) {
        layout_ = chart::LayoutForRect(QRectF(rect()), model_);
        layoutDirty_ = false;
    }
    return layout_;
}

QString frmChart::ToolTipAt(const QPointF& pos) {
    const auto id = chart::StateAt(Layout(), {pos.x(), pos.y()});
    // Away from every state the text is empty; event() reads that as a reason to hide any tip that
    // is showing.
    if (!id)
        return {};
    const chart::AirState& s = model_.states[static_cast<std::size_t>(*id)];
    // Names, captions and values are escaped so that characters such as < in them print as text
    // inside the rich-text tip.
    QString html = "<b>" + QString::fromStdString(s.name).toHtmlEscaped() + "</b><table>";
    for (const auto& [caption, value] : chart::StateRows(model_, *id))
        html += "<tr><td>" + QString::fromStdString(caption).toHtmlEscaped() +
                "</td><td align=\"right\">&nbsp;&nbsp;" +
                QString::fromStdString(value).toHtmlEscaped() + "</td></tr>";
    return html + "</table>";
}

bool frmChart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        // Every tooltip event is consumed here, so QWidget never shows a tip of its own over the
        // chart.
        return true;
    }
    return QWidget::event(event);
}

void frmChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    chart::DrawLayout(painter, Layout(), model_);
    // The state the keyboard selected, ringed while the window has the focus.
    const std::vector<chart::StateMark>& marks = Layout().marks;
    // A resize re-lays out the marks without reselecting, so selected_ is checked against the
    // current count before it is used.
    if (hasFocus() && selected_ >= 0 && selected_ < static_cast<int>(marks.size())) {
        const chart::Box& box = marks[static_cast<std::size_t>(selected_)].marker;
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect =
            QRectF(box.left, box.top, box.width, box.height).toAlignedRect().adjusted(-4, -4, 4, 4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void frmChart::resizeEvent(QResizeEvent* event) {
    layoutDirty_ = true;
    QWidget::resizeEvent(event);
}

void frmChart::contextMenuEvent(QContextMenuEvent* event) {
    // The menu lives only while exec runs, which blocks until it closes, so the connection to the
    // export slot ends with it.
    QMenu menu(this);
    menu.setObjectName("mnuChart");
    QAction* exportChart = menu.addAction("&Export Chart…");
    exportChart->setObjectName("mnuChartExport");
    connect(exportChart, &QAction::triggered, this, &frmChart::mnuFileExportChart_Click);
    menu.exec(event->globalPos());
}

void frmChart::mnuFileExportChart_Click() {
    ExportChartDialog(this, model_);
}

QString ExportChartDialog(QWidget* parent, const chart::ChartModel& model) {
    QString path = Dialogs().SaveFileName(parent, kExportTitle, kExportFilter);
    if (path.isEmpty())
        return {};
    // "chart" becomes "chart.png"; any name that already has a suffix is passed on as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += ".png";
    QString error;
    if (!chart::ExportChart(path, model, &error)) {
        Messages().Show(parent, kExportTitle, error, MessageKind::Warning);
        // A failure returns the same empty string as a cancelled dialog once the warning has been
        // shown.
        return {};
    }
    return path;
}

QIcon ChartIcon() {
    QIcon icon;
    // The same 16-unit drawing is made at 16 and 32 device pixels, and each pixmap carries its
    // pixel ratio so the icon can use the sharper one on high-density screens.
    for (const int scale : {1, 2}) {
        QPixmap pixmap(16 * scale, 16 * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        // Coordinates ending in .5 centre the 1-pixel axis lines on a pixel row, so at scale 1
        // they stay sharp.
        p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
        p.drawLine(QPointF(14.5, 1.5), QPointF(14.5, 14.5));
        QPainterPath saturation(QPointF(1.5, 13));
        saturation.cubicTo(QPointF(7, 12), QPointF(10, 7), QPointF(11.5, 1.5));
        p.setPen(QPen(QColor(0x1B, 0x2A, 0x41), 1.6));
        p.drawPath(saturation);
        p.setPen(QPen(QColor(0x15, 0x65, 0xC0), 1.4));
        p.drawLine(QPointF(5, 9.5), QPointF(11, 11));
        p.setBrush(QColor(0x15, 0x65, 0xC0));
        p.drawEllipse(QPointF(5, 9.5), 1.5, 1.5);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QRect ChartPlacement(const QRect& mainFrame, const QSize& chartOuter, const QRect& screen) {
    constexpr int kGap = 8; // between the two windows
    // The size is capped at the screen's size first, which keeps the clamp bounds below in order
    // (low ≤ high).
    const int width = std::min(chartOuter.width(), screen.width());
    const int height = std::min(chartOuter.height(), screen.height());
    const int screenRight = screen.x() + screen.width();
    int x = mainFrame.x() + mainFrame.width() + kGap;
    if (x + width > screenRight)
        x = mainFrame.x() - kGap - width;
    if (x < screen.x())
        x = screenRight - width;
    // The tops stay level unless the window would run past the bottom, in which case it is raised
    // just enough to fit.
    const int y = std::clamp(mainFrame.y(), screen.y(), screen.y() + screen.height() - height);
    return QRect(x, y, width, height);
}

QRect BelowPlacement(const QRect& mainFrame, const QSize& outer, const QRect& screen) {
    constexpr int kGap = 8; // between the two windows
    const int width = std::min(outer.width(), screen.width());
    const int height = std::min(outer.height(), screen.height());
    const int x = std::clamp(mainFrame.x(), screen.x(), screen.x() + screen.width() - width);
    // Example: on a screen 1080 high at 0, a main frame at y 100, height 700, and a window 400
    // high. Below would be 808, but the lowest top that fits is 680, so 680 is used.
    const int y = std::clamp(mainFrame.y() + mainFrame.height() + kGap, screen.y(),
                             screen.y() + screen.height() - height);
    return QRect(x, y, width, height);
}

} // namespace kestrix::ui
