// The weather year's printed plots, painted with QPainter.
#include "report/WeatherPlots.h"

#include "analysis/WeatherDecisionOutput.h"
#include "analysis/WeatherFile.h"

#include "NumberFormat.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kestrix::report {

namespace {

// Fixed texts printed on the two plots; the tornado title and the unmoved side's note are built
// from them at paint time.
constexpr const char* kMonthlyTitle = "Electricity by month";
constexpr const char* kMonthlyAxis = "Electricity (kWh)";
constexpr const char* kCoilAlone = "Coil alone";
constexpr const char* kWithRotor = "With the rotor";
constexpr const char* kTornadoTitle = "How far the answer moves";
constexpr const char* kInForce = "in force";
constexpr const char* kLowSide = "Low side";
constexpr const char* kHighSide = "High side";
constexpr const char* kCannotMove = "not moved: ";

// The rotor bars and the tornado's high side share one blue, so only the low side has its own
// colour.
const QColor kAloneColor(150, 150, 150);
const QColor kRotorColor(31, 84, 140);
const QColor kLowColor(196, 110, 40);
const QColor kHighColor(31, 84, 140);
const QColor kGridColor(215, 215, 215);

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Converts points to device pixels at the given dpi and rounds to a whole pixel: 9 pt at 300 dpi
// is 37.5, which lround makes 38 px.
void Font(QPainter& p, double dpi, double points, bool bold = false) {
    // Arial's metric twin, as the printed report uses it.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(bold);
    f.setPixelSize(static_cast<int>(std::lround(points / 72.0 * dpi)));
    p.setFont(f);
}

// Round tick steps (1, 2 or 5 times a power of ten) over [low, high], with
// low and high widened to whole steps.
struct Scale {
    double low = 0, high = 1, step = 1;
};
// When high is not above low (equal, reversed or NaN), both ends are pushed apart by the larger of
// 1 and a tenth of |high|, so the span is never zero. Example: low 0, high 1234, ticks 5 gives
// rough 246.8 and power 100; 100 and 200 are too small, so the step is 500 and the scale runs 0 to
// 1500.
Scale NiceScale(double low, double high, int ticks) {
    if (!(high > low)) {
        const double pad = std::max(1.0, std::abs(high) * 0.1);
        low -= pad;
        high += pad;
    }
    const double rough = (high - low) / std::max(1, ticks);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // rough always lies below ten times power, so this step is kept only when rough is above five
    // times power.
    double step = power * 10;
    for (const double m : {1.0, 2.0, 5.0})
        if (rough <= m * power) {
            step = m * power;
            break;
        }
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

// Enough decimals that neighbouring ticks differ.
const char* TickPattern(double step) {
    // Step 1 or more prints whole numbers, 0.1 to 1 one decimal, anything smaller two decimals.
    return step >= 1 ? "#,##0" : step >= 0.1 ? "#,##0.0" : "#,##0.00";
}

// The plot's title at the top left and its legend at the top right.
double TitleAndLegend(QPainter& p, const QRectF& area, double dpi, const QString& title,
                      const std::vector<std::pair<QString, QColor>>& legend) {
    Font(p, dpi, 9, true);
    const QFontMetricsF titleMetrics(p.font());
    p.setPen(Qt::black);
    p.drawText(QPointF(area.left(), area.top() + titleMetrics.ascent()), title);
    Font(p, dpi, 7);
    const QFontMetricsF m(p.font());
    const double swatch = dpi * 0.09;
    double x = area.right();
    // The legend is walked in reverse and laid out leftwards from the right edge, so the first
    // entry ends up leftmost. Each entry is its text, then a 0.09 in swatch 0.05 in before it,
    // then 0.18 in to the next entry.
    for (auto it = legend.rbegin(); it != legend.rend(); ++it) {
        x -= m.horizontalAdvance(it->first);
        p.drawText(QPointF(x, area.top() + titleMetrics.ascent()), it->first);
        x -= swatch + dpi * 0.05;
        p.fillRect(QRectF(x, area.top() + titleMetrics.ascent() - swatch, swatch, swatch),
                   it->second);
        x -= dpi * 0.18;
    }
    return area.top() + titleMetrics.height() + dpi * 0.06;
}

// Line widths are given in points and scaled like the fonts.
QPen Pen(const QColor& color, double dpi, double points) {
    QPen pen(color);
    pen.setWidthF(points / 72.0 * dpi);
    return pen;
}

} // namespace

void PaintMonthlyElectricity(QPainter& p, const QRectF& area, double dpi,
                             const analysis::WeatherSummary& s, const Separators& sep) {
    // The outer save and restore leave the caller's pen, font and transform as they were.
    p.save();
    const double top = TitleAndLegend(p, area, dpi, kMonthlyTitle,
                                      {{kCoilAlone, kAloneColor}, {kWithRotor, kRotorColor}});
    double largest = 0;
    for (const analysis::WeatherTotals& m : s.months)
        largest = std::max({largest, m.kwhOnly, m.kwhRotor});
    // The floor of 1 keeps a year with no electricity from producing a zero span. The scale always
    // starts at 0, so the bars grow from the bottom edge.
    const Scale scale = NiceScale(0, std::max(largest, 1.0), 5);

    Font(p, dpi, 7);
    const QFontMetricsF m(p.font());
    // The axis title turned up the left side, the tick values beside it.
    double labelWidth = 0;
    // Running to high plus half a step absorbs rounding in the repeated additions, so the top tick
    // is still reached.
    for (double v = scale.low; v <= scale.high + scale.step / 2; v += scale.step)
        labelWidth = std::max(
            labelWidth, m.horizontalAdvance(Q(FormatNumber(v, TickPattern(scale.step), sep))));
    // The plot's left edge leaves room for the rotated axis title (one text height), a gap, the
    // widest tick label and another gap. The zero width is unused: frame takes its width from
    // area's right edge.
    const QRectF plot(area.left() + m.height() + dpi * 0.06 + labelWidth + dpi * 0.05, top, 0,
                      area.bottom() - top - m.height() - dpi * 0.05);
    const QRectF frame(plot.left(), plot.top(), area.right() - plot.left(), plot.height());
    const auto yOf = [&](double v) {
        return frame.bottom() - (v - scale.low) / (scale.high - scale.low) * frame.height();
    };

    p.save();
    // Rotating by -90 degrees about a point at the left edge, halfway up the frame, makes the axis
    // title read upwards. The -width/2 offset centres it on that point.
    p.translate(area.left() + m.ascent(), frame.center().y());
    p.rotate(-90);
    const QString axis = kMonthlyAxis;
    p.drawText(QPointF(-m.horizontalAdvance(axis) / 2, 0), axis);
    p.restore();
    for (double v = scale.low; v <= scale.high + scale.step / 2; v += scale.step) {
        const double y = yOf(v);
        p.setPen(Pen(kGridColor, dpi, 0.5));
        p.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
        p.setPen(Qt::black);
        const QString label = Q(FormatNumber(v, TickPattern(scale.step), sep));
        // Tick labels end 0.05 in left of the frame. Adding half the ascent and subtracting half
        // the descent centres the text on its grid line.
        p.drawText(QPointF(frame.left() - dpi * 0.05 - m.horizontalAdvance(label),
                           y + m.ascent() / 2 - m.descent() / 2),
                   label);
    }

    const double slot = frame.width() / 12;
    const double bar = slot * 0.36;
    // This reads s.months[0] through [11], so the summary must hold at least twelve months.
    for (int i = 0; i < 12; ++i) {
        const analysis::WeatherTotals& t = s.months[static_cast<std::size_t>(i)];
        // Each month's slot holds two bars of 0.36 slot each, starting 0.14 into the slot. That
        // leaves the same 0.14 margin on both sides of the pair.
        const double x = frame.left() + slot * i + slot * 0.14;
        p.fillRect(QRectF(QPointF(x, yOf(t.kwhOnly)), QPointF(x + bar, yOf(0))), kAloneColor);
        p.fillRect(QRectF(QPointF(x + bar, yOf(t.kwhRotor)), QPointF(x + 2 * bar, yOf(0))),
                   kRotorColor);
        p.setPen(Qt::black);
        // MonthName takes 1-based months; the first three characters serve as the short name.
        const QString name = Q(analysis::MonthName(i + 1)).left(3);
        p.drawText(QPointF(frame.left() + slot * (i + 0.5) - m.horizontalAdvance(name) / 2,
                           frame.bottom() + dpi * 0.04 + m.ascent()),
                   name);
    }
    p.setPen(Pen(Qt::black, dpi, 0.75));
    p.drawLine(frame.bottomLeft(), frame.bottomRight());
    p.drawLine(frame.bottomLeft(), frame.topLeft());
    p.restore();
}

std::string TornadoMeasure(const analysis::WeatherSummary& s,
                           const analysis::Sensitivity& sensitivity) {
    if (!sensitivity.byNpv)
        return "Net saved (kWh)";
    return s.settings.currency.empty() ? "NPV" : "NPV (" + s.settings.currency + ")";
}

void PaintTornado(QPainter& p, const QRectF& area, double dpi, const analysis::WeatherSummary& s,
                  const analysis::Sensitivity& sens, const Separators& sep) {
    p.save();
    // A side that did not run gives no value, so it is skipped in the scale and drawn as a note
    // instead of a bar.
    const auto measure = [&sens](const analysis::SensitivitySide& side) -> std::optional<double> {
        if (!side.Ran())
            return std::nullopt;
        if (sens.byNpv)
            return side.npv;
        return side.netKwhSaved;
    };
    // With no value in force, the title prints "none" and the bars grow from 0.
    const std::optional<double> base = sens.byNpv ? sens.npv : sens.netKwhSaved;
    const char* pattern = sens.byNpv ? "#,##0" : "#,##0.0";
    const QString title = QString("%1: %2, %3 %4")
                              .arg(kTornadoTitle, Q(TornadoMeasure(s, sens)), kInForce,
                                   base ? Q(FormatNumber(*base, pattern, sep)) : "none");
    const double top =
        TitleAndLegend(p, area, dpi, title, {{kLowSide, kLowColor}, {kHighSide, kHighColor}});

    // The range starts at the base, so the origin line always falls inside the scale even when
    // every side lies on one side of it.
    double low = base.value_or(0), high = base.value_or(0);
    for (const analysis::SensitivityRow& row : sens.rows)
        for (const analysis::SensitivitySide* side : {&row.low, &row.high})
            if (const auto v = measure(*side)) {
                low = std::min(low, *v);
                high = std::max(high, *v);
            }
    const Scale scale = NiceScale(low, high, 6);

    Font(p, dpi, 7);
    const QFontMetricsF m(p.font());
    // The settings by name in a column of their own, the bars right of it.
    double nameWidth = 0;
    for (const analysis::SensitivityRow& row : sens.rows)
        nameWidth = std::max(nameWidth, m.horizontalAdvance(Q(row.label)));
    // The name column is at most 28 % of the width; longer names are elided when drawn.
    nameWidth = std::min(nameWidth, area.width() * 0.28);
    // Room for a side's setting beside the end of its bar.
    const double sideText = dpi * 1.05;
    // Rows no taller than 0.3 in; the axis right below the last.
    const double rows = static_cast<double>(std::max<std::size_t>(sens.rows.size(), 1));
    // Rows share the height left above the tick labels, at most 0.3 in each. An empty list counts
    // as one row, which avoids dividing by zero.
    const double rowHeight =
        std::min((area.bottom() - top - m.height() - dpi * 0.06) / rows, dpi * 0.3);
    // A band of sideText is reserved on both sides of the frame for the setting texts printed
    // beyond the bar ends.
    const QRectF frame(area.left() + nameWidth + dpi * 0.1 + sideText, top,
                       area.width() - nameWidth - dpi * 0.1 - 2 * sideText, rowHeight * rows);
    const auto xOf = [&](double v) {
        return frame.left() + (v - scale.low) / (scale.high - scale.low) * frame.width();
    };

    for (double v = scale.low; v <= scale.high + scale.step / 2; v += scale.step) {
        const double x = xOf(v);
        p.setPen(Pen(kGridColor, dpi, 0.5));
        p.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
        p.setPen(Qt::black);
        const QString label = Q(FormatNumber(v, TickPattern(scale.step), sep));
        p.drawText(
            QPointF(x - m.horizontalAdvance(label) / 2, frame.bottom() + dpi * 0.04 + m.ascent()),
            label);
    }

    // Within a row the low bar sits just above the row's centre and the high bar just below it.
    // Each is drawn 92 % tall, leaving a thin gap between them.
    const double barHeight = rowHeight * 0.36;
    const double origin = xOf(base.value_or(0));
    Font(p, dpi, 6.5);
    const QFontMetricsF small(p.font());
    for (std::size_t i = 0; i < sens.rows.size(); ++i) {
        const analysis::SensitivityRow& row = sens.rows[i];
        const double y = frame.top() + rowHeight * static_cast<double>(i);
        // m measures at 7 pt, so the painter's font is switched to match before the name is drawn,
        // then back to 6.5 pt for the side texts.
        Font(p, dpi, 7);
        p.setPen(Qt::black);
        p.drawText(QRectF(area.left(), y, nameWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   m.elidedText(Q(row.label), Qt::ElideRight, nameWidth));
        Font(p, dpi, 6.5);
        const double barTop = y + rowHeight / 2 - barHeight;
        int side = 0;
        for (const analysis::SensitivitySide* s2 : {&row.low, &row.high}) {
            const double bTop = barTop + barHeight * side;
            const QColor color = side == 0 ? kLowColor : kHighColor;
            ++side;
            const auto v = measure(*s2);
            if (!v) {
                // The side that could not move says why, beside the base.
                p.setPen(QColor(110, 110, 110));
                const QString why = kCannotMove + Q(s2->reason);
                // The note runs from just right of the origin to the outer edge of the right text
                // band. The width is clamped at zero for an origin near the right edge.
                const double room = std::max(frame.right() + sideText - origin - dpi * 0.05, 0.0);
                p.drawText(QRectF(origin + dpi * 0.05, bTop, room, barHeight),
                           Qt::AlignLeft | Qt::AlignVCenter,
                           small.elidedText(why, Qt::ElideRight, room));
                continue;
            }
            const double x = xOf(*v);
            // The bar spans from the origin to the side's value, whichever side of the base that
            // value lies on.
            p.fillRect(QRectF(QPointF(std::min(x, origin), bTop),
                              QPointF(std::max(x, origin), bTop + barHeight * 0.92)),
                       color);
            p.setPen(Qt::black);
            const QString setting =
                small.elidedText(Q(analysis::SensitivityValueText(row, *s2, s, sep)),
                                 Qt::ElideRight, sideText - dpi * 0.05);
            const double w = small.horizontalAdvance(setting);
            // The setting is printed past the bar's far end: to the right for values at or above
            // the base, to the left otherwise.
            const double at = x >= origin ? std::max(x, origin) + dpi * 0.04
                                          : std::min(x, origin) - dpi * 0.04 - w;
            p.drawText(QPointF(at, bTop + barHeight / 2 + small.ascent() / 2 - small.descent() / 2),
                       setting);
        }
    }
    // The base line is drawn after the bars and slightly heavier, so it stays visible over them.
    p.setPen(Pen(Qt::black, dpi, 0.9));
    p.drawLine(QPointF(origin, frame.top()), QPointF(origin, frame.bottom()));
    p.setPen(Pen(Qt::black, dpi, 0.75));
    p.drawLine(frame.bottomLeft(), frame.bottomRight());
    p.restore();
}

} // namespace kestrix::report
