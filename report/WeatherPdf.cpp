// The weather year's pages: drawn with QPainter on a PDF printer.
#include "report/WeatherPdf.h"

#include "report/LetterPage.h"

#include "analysis/WeatherDecisionOutput.h"

#include <QDate>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace kestrix::report {

namespace {

constexpr const char* kTitle = "Weather Year: Rotor in its Air Handler";
constexpr const char* kContinued = "Weather Year, %1 (continued)";
constexpr const char* kAssumptions = "Assumptions";
constexpr const char* kDesign = "Design points";
constexpr const char* kResults = "The year";
constexpr const char* kDecision = "The purchase";
constexpr const char* kHoursTable = "Hours by mode per month";
constexpr const char* kEnergyTable = "Energy per month";
constexpr const char* kRotorsTable = "Rotors compared over the same hours";
constexpr const char* kYear = "Year";

// Every table and text starts at one left margin and ends at one right edge
// (inches on the printable area of a Letter page with quarter-inch margins).
constexpr double kLeft = 0.5;
constexpr double kRight = 7.5;
constexpr double kBottom = 10.3;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

QString WriteWeatherPdf(const QString& path, const analysis::WeatherSummary& s,
                        const std::vector<analysis::RotorYear>& rotors,
                        const Separators& separators) {
    return WriteLetterPage(path, kTitle, [&](QPainter& p, double dpi) {
        const auto in = [dpi](double inches) { return inches * dpi; };
        // Arial's metric twin, as the printed report uses it.
        const auto font = [&p, dpi](double points, bool bold) {
            QFont f(QStringLiteral("Liberation Sans"));
            f.setBold(bold);
            f.setPixelSize(static_cast<int>(std::lround(points / 72.0 * dpi)));
            p.setFont(f);
        };
        const double left = in(kLeft), right = in(kRight), width = right - left;
        double y = 0;
        // A new page when what follows does not fit; it says what it belongs to.
        const auto room = [&](double needed) {
            if (y + needed <= in(kBottom))
                return;
            if (auto* printer = dynamic_cast<QPrinter*>(p.device()))
                printer->newPage();
            const QFont was = p.font();
            font(9, true);
            p.drawText(QPointF(left, in(0.6)),
                       QString(kContinued).arg(QFileInfo(Q(s.fileName)).fileName()));
            p.setFont(was);
            y = in(0.95);
        };

        font(12, true);
        const QFontMetricsF titleMetrics(p.font());
        p.drawText(QPointF((in(8.0) - titleMetrics.horizontalAdvance(kTitle)) / 2, in(1.55)),
                   kTitle);
        font(9, false);
        p.drawText(QPointF(left, in(1.8)),
                   QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat));
        y = in(2.05);

        // Labelled lines: the label, the value right-aligned before its unit.
        const double lineHeight = in(0.148);
        const double unitX = right - in(0.95), valueRight = unitX - in(0.08);
        const auto heading = [&](const char* text) {
            room(lineHeight * 3);
            y += lineHeight * 0.4;
            font(9, true);
            p.drawText(QPointF(left, y), text);
            y += lineHeight * 1.1;
        };
        const auto lines = [&](const std::vector<analysis::WeatherLine>& ls) {
            font(8, false);
            const QFontMetricsF m(p.font());
            for (const analysis::WeatherLine& l : ls) {
                room(lineHeight);
                const QString v = Q(l.value);
                const double valueLeft = valueRight - m.horizontalAdvance(v);
                // A long text value (a file name, a station) runs from the
                // middle of the line instead.
                if (valueLeft < left + in(3.4)) {
                    p.drawText(QPointF(left, y), m.elidedText(Q(l.label), Qt::ElideRight, in(3.1)));
                    p.drawText(QPointF(left + in(3.2), y),
                               m.elidedText(v + (l.unit.empty() ? "" : " " + Q(l.unit)),
                                            Qt::ElideMiddle, right - left - in(3.2)));
                } else {
                    p.drawText(QPointF(left, y), m.elidedText(Q(l.label), Qt::ElideRight,
                                                              valueLeft - left - in(0.1)));
                    p.drawText(QPointF(valueLeft, y), v);
                    p.drawText(QPointF(unitX, y), Q(l.unit));
                }
                y += lineHeight;
            }
        };
        for (const std::string& note : s.notes) {
            font(8, true);
            const QRectF box(left, y - lineHeight * 0.8, width, in(2));
            const double h = p.boundingRect(box, Qt::TextWordWrap, Q(note)).height();
            room(h);
            p.drawText(QRectF(left, y - lineHeight * 0.8, width, h), Qt::TextWordWrap, Q(note));
            y += h + in(0.03);
        }
        heading(kAssumptions);
        lines(analysis::WeatherAssumptionLines(s, separators));
        heading(kDesign);
        lines(analysis::WeatherDesignLines(s, separators));
        heading(kResults);
        lines(analysis::WeatherResultLines(s, separators));
        // The purchase: its settings and the economics, the peak's warning last.
        heading(kDecision);
        lines(analysis::WeatherEconomicsLines(s, separators));
        lines(analysis::WeatherDecisionSettingLines(s, separators));

        // A table across the page: headings wrapped above right-aligned cells.
        const auto table = [&](const char* title, const std::vector<std::string>& headings,
                               const std::vector<std::vector<QString>>& rows, double firstWidth) {
            const auto n = static_cast<double>(headings.size());
            const double first = in(firstWidth);
            const double column = (width - first) / std::max(1.0, n - 1);
            font(7, true);
            double headingHeight = 0;
            for (std::size_t i = 1; i < headings.size(); ++i)
                headingHeight = std::max(
                    headingHeight, p.boundingRect(QRectF(0, 0, column - in(0.04), in(2)),
                                                  Qt::AlignRight | Qt::TextWordWrap, Q(headings[i]))
                                       .height());
            const double rowHeight = in(0.14);
            heading(title);
            room(headingHeight +
                 rowHeight * static_cast<double>(std::min<std::size_t>(rows.size(), 4)));
            font(7, true);
            const double top = y - lineHeight * 0.8;
            p.drawText(QRectF(left, top, first, headingHeight), Qt::AlignLeft | Qt::AlignBottom,
                       Q(headings[0]));
            for (std::size_t i = 1; i < headings.size(); ++i)
                p.drawText(QRectF(left + first + column * static_cast<double>(i - 1), top,
                                  column - in(0.04), headingHeight),
                           Qt::AlignRight | Qt::AlignBottom | Qt::TextWordWrap, Q(headings[i]));
            y = top + headingHeight + in(0.03);
            p.drawLine(QPointF(left, y), QPointF(right, y));
            font(7, false);
            for (const std::vector<QString>& cells : rows) {
                if (y + rowHeight > in(kBottom)) {
                    room(rowHeight * 2);
                    font(7, false);
                }
                const bool total = &cells == &rows.back() && cells.front() == kYear;
                if (total)
                    p.drawLine(QPointF(left, y), QPointF(right, y));
                font(7, total);
                for (std::size_t i = 0; i < cells.size(); ++i) {
                    const QRectF cell =
                        i == 0 ? QRectF(left, y, first, rowHeight)
                               : QRectF(left + first + column * static_cast<double>(i - 1), y,
                                        column - in(0.04), rowHeight);
                    p.drawText(
                        cell, (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                        QFontMetricsF(p.font()).elidedText(cells[i], Qt::ElideRight, cell.width()));
                }
                y += rowHeight;
            }
            y += lineHeight;
        };

        // The months, by name, with the year below: hours, then energy.
        const std::vector<std::string> headings = analysis::WeatherMonthHeadings(s);
        const std::vector<std::string> patterns = analysis::WeatherMonthPatterns();
        // The month column, then the hour columns up to the first energy one.
        const std::size_t split = 10;
        std::vector<std::vector<QString>> hourRows, energyRows;
        const auto addRow = [&](const QString& name, const analysis::WeatherTotals& t) {
            const std::vector<double> values = analysis::WeatherMonthValues(t, s);
            std::vector<QString> hoursCells{name}, energyCells{name};
            for (std::size_t i = 0; i < values.size(); ++i) {
                const QString cell = Q(FormatNumber(values[i], patterns[i].c_str(), separators));
                (i + 1 < split ? hoursCells : energyCells).push_back(cell);
            }
            hourRows.push_back(hoursCells);
            energyRows.push_back(energyCells);
        };
        for (int m = 0; m < 12; ++m)
            addRow(analysis::MonthName(m + 1), s.months[static_cast<std::size_t>(m)]);
        addRow(kYear, s.total);
        std::vector<std::string> hourHeadings(headings.begin(),
                                              headings.begin() + static_cast<long>(split));
        std::vector<std::string> energyHeadings{headings.front()};
        energyHeadings.insert(energyHeadings.end(), headings.begin() + static_cast<long>(split),
                              headings.end());
        // The tables start on a page of their own when they would be cut.
        room(in(2.6));
        table(kHoursTable, hourHeadings, hourRows, 0.9);
        table(kEnergyTable, energyHeadings, energyRows, 0.9);

        if (!rotors.empty()) {
            std::vector<std::vector<QString>> rows;
            // In their order of merit: by NPV, then net kWh saved.
            for (const analysis::RotorYear* r : analysis::RankedRotors(rotors)) {
                std::vector<QString> cells;
                for (const std::string& c : analysis::RotorYearCells(*r, s, separators))
                    cells.push_back(Q(c));
                rows.push_back(cells);
            }
            table(kRotorsTable, analysis::RotorYearHeadings(s), rows, 1.1);
        }
    });
}

} // namespace kestrix::report
