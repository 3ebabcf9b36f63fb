// The weather year's page: drawn with QPainter on a PDF printer.
#include "report/WeatherPdf.h"

#include "report/LetterPage.h"

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QSvgRenderer>

#include <cmath>

namespace kestrix::report {

namespace {

constexpr const char* kTitle = "Weather Year: Rotor in its Air Handler";

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

QString WriteWeatherPdf(const QString& path, const analysis::WeatherSummary& s,
                        const analysis::AirHandler& h, const Separators& separators) {
    return WriteLetterPage(path, kTitle, [&](QPainter& p, double dpi) {
        const auto in = [dpi](double inches) { return inches * dpi; };
        // Arial's metric twin, as the printed report uses it.
        const auto font = [&p, dpi](double points, bool bold) {
            QFont f(QStringLiteral("Liberation Sans"));
            f.setBold(bold);
            f.setPixelSize(static_cast<int>(std::lround(points / 72.0 * dpi)));
            p.setFont(f);
        };

        font(12, true);
        const QFontMetricsF titleMetrics(p.font());
        p.drawText(QPointF((in(8.0) - titleMetrics.horizontalAdvance(kTitle)) / 2, in(1.55)),
                   kTitle);
        font(9, false);
        p.drawText(QPointF(in(1.0), in(1.8)),
                   QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat));

        // Every assumption and total, in two columns of label, value and unit.
        const std::vector<analysis::WeatherLine> lines =
            analysis::WeatherSummaryLines(s, h, separators);
        const double lineHeight = in(0.15);
        double y = in(2.05);
        const double label = in(1.0), number = in(6.0), unit = in(6.1);
        for (const analysis::WeatherLine& l : lines) {
            const QFontMetricsF m(p.font());
            const QString text = m.elidedText(Q(l.label), Qt::ElideRight, number - label - in(1.2));
            p.drawText(QPointF(label, y), text);
            const QString v = Q(l.value);
            p.drawText(QPointF(number - m.horizontalAdvance(v), y), v);
            p.drawText(QPointF(unit, y), Q(l.unit));
            y += lineHeight;
        }

        // The months as a table.
        y += lineHeight * 1.2;
        const std::vector<std::string> headings = analysis::WeatherMonthHeadings(s.period.si);
        font(7.5, true);
        const double left = in(0.5), width = in(7.5);
        const double column = width / static_cast<double>(headings.size());
        for (std::size_t i = 0; i < headings.size(); ++i)
            p.drawText(QRectF(left + column * static_cast<double>(i), y - lineHeight, column,
                              lineHeight * 2.2),
                       Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, Q(headings[i]));
        y += lineHeight * 1.6;
        font(7.5, false);
        for (int m = 0; m < 12; ++m) {
            const std::vector<double> values =
                analysis::WeatherMonthValues(s.months[static_cast<std::size_t>(m)], h, s.period.si);
            QStringList cells = {QLocale::c().monthName(m + 1, QLocale::ShortFormat)};
            for (std::size_t i = 0; i < values.size(); ++i)
                cells << Q(FormatNumber(values[i], i < 3 ? "#,##0" : "#,##0.0", separators));
            for (int i = 0; i < cells.size(); ++i)
                p.drawText(QRectF(left + column * i, y - lineHeight, column, lineHeight),
                           Qt::AlignRight | Qt::AlignBottom, cells[i]);
            y += lineHeight;
        }
        y += lineHeight / 2;
        font(7.5, false);
        p.drawText(QRectF(in(0.5), y, in(7.5), in(10.4) - y), Qt::TextWordWrap,
                   "The air handler as modelled: outdoor air mixed with room air enters the "
                   "rotor as return/mixed air; a coil with a fixed leaving state takes the "
                   "rotor's exhaust and makes its off-coil air; the room has no latent load "
                   "beyond its set point; the fans count only the rotor's pressure drops. The "
                   "coil alone cools the mixed air to the rotor's supply moisture and reheats "
                   "to the rotor's supply dry bulb.");
    });
}

} // namespace kestrix::report
