// The program's style, fonts and window icon.
#include "Style.h"

#include "Artwork.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

#include <initializer_list>

namespace kestrix::ui {

namespace {

// The first of the families that is installed. The program's package depends
// on fonts-liberation and fonts-dejavu-core, so one of them always is; the
// generic name comes last, for a machine without either.
QString InstalledFamily(std::initializer_list<const char*> families, const char* generic) {
    for (const char* family : families) {
        const QString name = QString::fromLatin1(family);
        if (QFontDatabase::hasFamily(name))
            return name;
    }
    return QString::fromLatin1(generic);
}

QFont Face(const QString& family, QFont::StyleHint hint, double points, bool bold) {
    QFont font(family);
    font.setStyleHint(hint);
    font.setFixedPitch(false);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

const QString& ArialFamily() {
    static const QString family =
        InstalledFamily({"Liberation Sans", "Arial", "DejaVu Sans"}, "sans-serif");
    return family;
}

const QString& SerifFamily() {
    static const QString family = InstalledFamily({"DejaVu Serif", "Liberation Serif"}, "serif");
    return family;
}

// Fusion, with two changes the window's design needs:
// - a frame is a plain line on the window's own colour (Fusion shades its
//   inside, and labels in it would show as lighter boxes);
// - a push button given a colour of its own (the stale Calc button's
//   yellow) is painted in that plain colour, not in a gradient of it.
class KestrixStyle : public QProxyStyle {
public:
    KestrixStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameGroupBox) {
            DrawPlainFrame(option, painter, widget);
            return;
        }
        if (element == PE_PanelButtonCommand && HasOwnColour(widget)) {
            DrawPlainButton(option, painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    static QColor Outline(const QPalette& palette) {
        return palette.color(QPalette::Window).darker(140);
    }

    // Fusion leaves room above the frame line for the caption (or a little
    // gap when there is none); the line is drawn where Fusion draws it.
    void DrawPlainFrame(const QStyleOption* option, QPainter* painter,
                        const QWidget* widget) const {
        constexpr int kTopGap = 3;
        int top = kTopGap;
        const auto* box = qobject_cast<const QGroupBox*>(widget);
        if (!box || box->isCheckable() || !box->title().isEmpty())
            top += qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                        option->fontMetrics.height());
        const QRectF frame =
            QRectF(option->rect.adjusted(0, top, 0, 0)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Outline(option->palette), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(frame, 2, 2);
        painter->restore();
    }

    static bool HasOwnColour(const QWidget* widget) {
        const auto* button = qobject_cast<const QPushButton*>(widget);
        return button && button->isEnabled() &&
               button->palette().color(QPalette::Button) !=
                   QApplication::palette(button).color(QPalette::Button);
    }

    static void DrawPlainButton(const QStyleOption* option, QPainter* painter) {
        const bool down = option->state & (State_Sunken | State_On);
        QColor fill = option->palette.color(QPalette::Button);
        if (down)
            fill = fill.darker(115);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Outline(option->palette), 1));
        painter->setBrush(fill);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter->restore();
    }
};

} // namespace

QString SansFamily() {
    static const QString family =
        InstalledFamily({"DejaVu Sans", "Liberation Sans", "Arial"}, "sans-serif");
    return family;
}

QFont ArialFont(double points, bool bold) {
    return Face(ArialFamily(), QFont::SansSerif, points, bold);
}

QFont SansFont(double points, bool bold) {
    return Face(SansFamily(), QFont::SansSerif, points, bold);
}

QFont SerifFont(double points) {
    return Face(SerifFamily(), QFont::Serif, points, false);
}

QColor WindowBackColour() {
    return QColor(247, 245, 242);
}

QColor ButtonFaceColour(const QWidget* widget) {
    return QApplication::palette(widget).color(QPalette::Button);
}

void SetBackColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void SetButtonColour(QWidget* button, const QColor& colour) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour);
    button->setPalette(palette);
}

void ApplyKestrixStyle() {
    QApplication::setStyle(new KestrixStyle);
    // Menus, the status bar and every control without a font of its own:
    // the platform's size, in a family that is surely proportional.
    QFont font = QApplication::font();
    font.setFamily(SansFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setFixedPitch(false);
    QApplication::setFont(font);
    QApplication::setWindowIcon(ProgramIcon());
}

} // namespace kestrix::ui
