// The weather year's pages: drawn with QPainter on a PDF printer.
#include "report/WeatherPdf.h"

#include "report/LetterPage.h"
#include "report/WeatherPlots.h"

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
#include <string_view>

namespace kestrix::report {

namespace {

// Titles and captions of the pages; in kContinued, %1 takes the file name, with the member in
// parentheses when there is one.
constexpr const char* kTitle = "Weather Year: Rotor in its Air Handler";
constexpr const char* kContinued = "Weather Year, %1 (continued)";
constexpr const char* kAssumptions = "Assumptions";
constexpr const char* kDeciding = "Assumptions that decide the answer";
constexpr const char* kEconomics = "Economics";
constexpr const char* kWarning = "Warning: ";
// Drawn under the monthly plot, in the tornado's place, when no sensitivity rows were given.
constexpr const char* kNotRun = "How far the answer moves: not run (kestrix-cli weather "
                                "--sensitivity, or the window's Sensitivity tab).";
constexpr const char* kSensitivityTable = "How far the answer moves";
constexpr const char* kDesign = "Design points";
constexpr const char* kResults = "The year";
constexpr const char* kDecision = "The purchase";
constexpr const char* kHoursTable = "Hours by mode per month";
constexpr const char* kEnergyTable = "Energy per month";
constexpr const char* kRotorsTable = "Rotors compared over the same hours";
// Also the name cell of the totals row: a table's last row that starts with it is drawn bold, with
// a rule above it.
constexpr const char* kYear = "Year";

// Every table and text starts at one left margin and ends at one right edge
// (inches on the printable area of a Letter page with quarter-inch margins).
constexpr double kLeft = 0.5;
// kRight minus kLeft gives the 7.0 in width that every table and column pair shares. kBottom is
// the lowest a block may reach before room() starts a new page.
constexpr double kRight = 7.5;
constexpr double kBottom = 10.3;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The first page's assumptions, by their lines' labels (a label matches
// itself and itself followed by a parenthesis).
constexpr std::string_view kDecidingLabels[] = {"Station",
                                                "Elevation",
                                                "Supply air volume",
                                                "Supply air volume asked for",
                                                "Rotor model",
                                                "Outdoor-air fraction",
                                                "Room dry bulb",
                                                "Room humidity limit",
                                                "Schedule",
                                                "Days",
                                                "First day of the file",
                                                "Reheat source",
                                                "Rotor bypass",
                                                "Cooling COP",
                                                "Price of electricity",
                                                "Currency",
                                                "Demand charge per kW per month",
                                                "Chiller cost per ton",
                                                "Life (years)",
                                                "Maintenance per year",
                                                "Discount rate per year",
                                                "Escalation of the energy price per year"};
// The year's results the economics rest on, before the economics' own lines.
constexpr std::string_view kSavingLabels[] = {"Electricity saved", "Cost saved",
                                              "Humidity hours gained"};
// The economics' lines that carry the answer, set in bold.
constexpr std::string_view kAnswerLabels[] = {"Net present value", "Pays back within its life"};

// Example: want "Elevation" matches "Elevation" and "Elevation (ft)". Want "Supply air volume"
// does not match "Supply air volume asked for", because the next two characters must be " (". The
// size test keeps that compare inside the label.
bool Matches(const std::string& label, std::string_view want) {
    return label == want || (label.starts_with(want) && label.size() > want.size() + 1 &&
                             label.compare(want.size(), 2, " (") == 0);
}

// Collects lines in the order of the labels, not the order of the source. Every source line
// matching a label is kept, and a label with no line adds nothing.
template <std::size_t N>
std::vector<analysis::WeatherLine> Pick(const std::vector<analysis::WeatherLine>& from,
                                        const std::string_view (&labels)[N]) {
    std::vector<analysis::WeatherLine> out;
    for (std::string_view want : labels)
        for (const analysis::WeatherLine& l : from)
            if (Matches(l.label, want))
                out.push_back(l);
    return out;
}

} // namespace

QString WriteWeatherPdf(const QString& path, const analysis::WeatherSummary& s,
                        const std::vector<analysis::RotorYear>& rotors,
                        const Separators& separators, const analysis::Sensitivity* sensitivity) {
    // Everything is laid out in device pixels: in() turns inches into pixels at the page's
    // resolution. y is the baseline of the next text, and each step moves it down.
    return WriteLetterPage(path, kTitle, [&](QPainter& p, double dpi) {
        const auto in = [dpi](double inches) { return inches * dpi; };
        // Arial's metric twin, as the printed report uses it.
        const auto font = [&p, dpi](double points, bool bold) {
            QFont f(QStringLiteral("Liberation Sans"));
            f.setBold(bold);
            // Points to pixels at the device's dpi, e.g. 9 pt at 1200 dpi is 150 px, so text keeps
            // its printed size whatever the resolution.
            f.setPixelSize(static_cast<int>(std::lround(points / 72.0 * dpi)));
            p.setFont(f);
        };
        const double left = in(kLeft), right = in(kRight), width = right - left;
        const QString fileName =
            Q(s.fileName) + (s.member.empty() ? QString() : " (" + Q(s.member) + ")");
        double y = 0;
        // A page of its own, saying what it belongs to.
        const auto newPage = [&] {
            // Only a printer device is advanced to a new page; on any other paint device the
            // continued line is drawn on the same surface.
            if (auto* printer = dynamic_cast<QPrinter*>(p.device()))
                printer->newPage();
            // The font in force is saved and restored, so callers carry on in their own font after
            // a page break.
            const QFont was = p.font();
            font(9, true);
            p.drawText(QPointF(left, in(0.6)), QString(kContinued).arg(fileName));
            p.setFont(was);
            // Content continues below the continued line; on the first page it starts at 2.0 in
            // instead.
            y = in(0.95);
        };
        // A new page when what follows does not fit.
        const auto room = [&](double needed) {
            // Compares the block's bottom against kBottom. On a break, newPage resets y, so a
            // caller that reads y afterwards draws at the top of the new page.
            if (y + needed > in(kBottom))
                newPage();
        };
        // Text wrapped across [x, x + w] from y's baseline; returns its height.
        const auto wrapped = [&](double x, double w, const QString& text) {
            // The text is measured in a 3 in tall box starting one ascent above y, so its first
            // baseline falls on y. The drawing rectangle reads y after room(), so a page break
            // moves the text too.
            const double ascent = QFontMetricsF(p.font()).ascent();
            const QRectF box(x, y - ascent, w, in(3));
            const double h = p.boundingRect(box, Qt::TextWordWrap, text).height();
            room(h);
            p.drawText(QRectF(x, y - ascent, w, h), Qt::TextWordWrap, text);
            return h;
        };

        // The first page: the title, then the project, the file and the date.
        font(12, true);
        const QFontMetricsF titleMetrics(p.font());
        // Centred across the 8.0 in printable width.
        p.drawText(QPointF((in(8.0) - titleMetrics.horizontalAdvance(kTitle)) / 2, in(1.55)),
                   kTitle);
        font(8, false);
        const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
        const QFontMetricsF small(p.font());
        QStringList what;
        if (!s.title.empty())
            what << Q(s.title);
        what << fileName + " (" + Q(s.format) + ")";
        if (!s.station.empty())
            what << Q(s.station);
        // The project, file and station share one line with the date. The left part is elided in
        // its middle to leave room for the date plus 0.2 in.
        p.drawText(QPointF(left, in(1.8)),
                   small.elidedText(what.join(QStringLiteral(" · ")), Qt::ElideMiddle,
                                    width - small.horizontalAdvance(date) - in(0.2)));
        p.drawText(QPointF(right - small.horizontalAdvance(date), in(1.8)), date);
        y = in(2.0);
        // What the summary has to say first (a part year, skipped hours).
        std::vector<std::string> notes = s.notes;
        // The warning leads the notes unless it is already among them, so it is printed only once.
        if (!s.warning.empty() && std::find(notes.begin(), notes.end(), s.warning) == notes.end())
            notes.insert(notes.begin(), s.warning);
        font(7.5, true);
        for (const std::string& note : notes)
            y += wrapped(left, width, Q(note)) + in(0.02);

        // Two columns of labelled lines: the label left, the value and its
        // unit right-aligned at the column's edge.
        const double lineHeight = in(0.132);
        const auto column = [&](const char* title, const std::vector<analysis::WeatherLine>& ls,
                                double x0, double x1, double top) {
            // The title sits 0.6 line below top, the grey rule 0.4 line lower, and the first entry
            // one full line below the rule.
            double at = top + lineHeight * 0.6;
            font(9, true);
            p.drawText(QPointF(x0, at), title);
            at += lineHeight * 0.4;
            p.setPen(QPen(QColor(120, 120, 120), in(0.006)));
            p.drawLine(QPointF(x0, at), QPointF(x1, at));
            p.setPen(Qt::black);
            at += lineHeight;
            for (const analysis::WeatherLine& l : ls) {
                // Only exact matches count here, unlike in Pick, so an answer label followed by a
                // parenthesis stays regular weight.
                const bool answer = std::any_of(std::begin(kAnswerLabels), std::end(kAnswerLabels),
                                                [&l](std::string_view w) { return l.label == w; });
                font(7.5, answer);
                const QFontMetricsF m(p.font());
                const QString label = Q(l.label);
                // The label claims at most 62% of the column. The value and its unit are elided to
                // the rest less 0.1 in, and the label is then elided to what the value leaves, so
                // the two do not overlap.
                const double labelRoom = std::min(m.horizontalAdvance(label), (x1 - x0) * 0.62);
                const QString value =
                    m.elidedText(Q(l.value) + (l.unit.empty() ? QString() : " " + Q(l.unit)),
                                 Qt::ElideRight, x1 - x0 - labelRoom - in(0.1));
                const double valueWidth = m.horizontalAdvance(value);
                p.drawText(QPointF(x0, at),
                           m.elidedText(label, Qt::ElideRight, x1 - x0 - valueWidth - in(0.1)));
                p.drawText(QPointF(x1 - valueWidth, at), value);
                at += lineHeight;
            }
            // Returns the baseline one line below the last entry; the caller keeps the lower of
            // the two columns.
            return at;
        };
        // The decision's settings are appended to the assumptions before picking, so a label can
        // come from either list and prints in kDecidingLabels' order. The bypass value is then cut
        // before its first colon, or kept whole when it has none.
        std::vector<analysis::WeatherLine> deciding = Pick(
            [&] {
                std::vector<analysis::WeatherLine> all =
                    analysis::WeatherAssumptionLines(s, separators);
                const std::vector<analysis::WeatherLine> decision =
                    analysis::WeatherDecisionSettingLines(s, separators);
                all.insert(all.end(), decision.begin(), decision.end());
                return all;
            }(),
            kDecidingLabels);
        // The bypass in a word: the settings' page says what each means.
        for (analysis::WeatherLine& l : deciding)
            if (l.label == "Rotor bypass")
                l.value = l.value.substr(0, l.value.find(':'));
        // The economics column holds the three savings from the year's results, then every
        // economics line except the peak coil load.
        std::vector<analysis::WeatherLine> economics =
            Pick(analysis::WeatherResultLines(s, separators), kSavingLabels);
        for (const analysis::WeatherLine& l : analysis::WeatherEconomicsLines(s, separators))
            if (l.label != "Peak coil load")
                economics.push_back(l);
        const double middle = left + width * 0.5;
        const double top = y;
        // Both columns start at the same top, 0.15 in either side of the middle, and y continues
        // below the longer one.
        y = std::max(column(kDeciding, deciding, left, middle - in(0.15), top),
                     column(kEconomics, economics, middle + in(0.15), right, top));
        // The rotor that raises the peak coil load says so, with both figures.
        if (const std::string raised = analysis::PeakRaisedText(s, separators); !raised.empty()) {
            y += lineHeight * 0.3;
            font(8.5, true);
            // Set in dark red and bold; the pen goes back to black afterwards for everything that
            // follows.
            p.setPen(QColor(170, 20, 20));
            y += wrapped(left, width, QString(kWarning) + Q(raised));
            p.setPen(Qt::black);
        }

        // The plots below, the tornado only when the sensitivity ran.
        y += in(0.12);
        const bool tornado = sensitivity && !sensitivity->rows.empty();
        // With the tornado, the monthly plot is at most 2.3 in tall and ends at least 2.0 in above
        // kBottom to leave the tornado room. Without it, the plot is up to 3.0 in tall with 0.3 in
        // clear. Example: from y = 4.0 in, the plot ends at 6.3 in and the tornado spans 6.55 in
        // to 10.3 in.
        const double plotBottom = tornado ? std::min(y + in(2.3), in(kBottom)-in(2.0))
                                          : std::min(y + in(3.0), in(kBottom)-in(0.3));
        PaintMonthlyElectricity(p, QRectF(left, y, width, plotBottom - y), dpi, s, separators);
        y = plotBottom + in(0.25);
        if (tornado) {
            PaintTornado(p, QRectF(left, y, width, in(kBottom)-y), dpi, s, *sensitivity,
                         separators);
        } else {
            font(7.5, false);
            y += in(0.1);
            // Its height is not added to y, because the tables start on a new page next.
            wrapped(left, width, kNotRun);
        }

        // The tables from here on, on pages of their own.
        newPage();
        const auto heading = [&](const char* text) {
            // Keeps a heading from ending a page: if three lines do not fit below it, it moves to
            // the next page.
            room(lineHeight * 3);
            y += lineHeight * 0.4;
            font(9, true);
            p.drawText(QPointF(left, y), text);
            y += lineHeight * 1.1;
        };
        // Labelled lines: the label, the value right-aligned before its unit.
        const double unitX = right - in(0.95), valueRight = unitX - in(0.08);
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
                    // This branch runs when a right-aligned value would start within 3.4 in of the
                    // margin. The label gets 3.1 in, and the value with its unit appended is
                    // elided in its middle from 3.2 in onwards.
                    p.drawText(QPointF(left, y), m.elidedText(Q(l.label), Qt::ElideRight, in(3.1)));
                    p.drawText(QPointF(left + in(3.2), y),
                               m.elidedText(v + (l.unit.empty() ? "" : " " + Q(l.unit)),
                                            Qt::ElideMiddle, right - left - in(3.2)));
                } else {
                    // Otherwise the label is elided to end 0.1 in before the value.
                    p.drawText(QPointF(left, y), m.elidedText(Q(l.label), Qt::ElideRight,
                                                              valueLeft - left - in(0.1)));
                    p.drawText(QPointF(valueLeft, y), v);
                    p.drawText(QPointF(unitX, y), Q(l.unit));
                }
                y += lineHeight;
            }
        };

        // A table across the page: headings wrapped above right-aligned cells.
        const auto table = [&](const char* title, const std::vector<std::string>& headings,
                               const std::vector<std::vector<QString>>& rows, double firstWidth) {
            // Each column as wide as its longest word of heading or cell,
            // what is left shared out evenly; scaled down when too wide.
            const double first = in(firstWidth);
            // Column 0 is the name column with a fixed width. The loops measure only columns 1 to
            // n - 1, in bold, so the bold totals row also fits.
            const std::size_t n = headings.size();
            std::vector<double> columns(n, 0.0), at(n, left);
            font(7, true);
            const QFontMetricsF bold(p.font());
            for (std::size_t i = 1; i < n; ++i) {
                for (const QString& word : Q(headings[i]).split(' '))
                    columns[i] = std::max(columns[i], bold.horizontalAdvance(word));
                for (const std::vector<QString>& cells : rows)
                    if (i < cells.size())
                        columns[i] = std::max(columns[i], bold.horizontalAdvance(cells[i]));
                // Adds 0.08 in of padding. Cells are drawn 0.04 in narrower than their column,
                // which leaves that gap before the next column.
                columns[i] += in(0.08);
            }
            double needed = 0;
            for (std::size_t i = 1; i < n; ++i)
                needed += columns[i];
            const double share = width - first;
            for (std::size_t i = 1; i < n; ++i) {
                // Example: a 0.9 in first column leaves 6.1 in to share. If nine columns need 4.3
                // in, each gains 0.2 in; if they need 12.2 in, each is halved.
                columns[i] = needed <= share
                                 ? columns[i] + (share - needed) / static_cast<double>(n - 1)
                                 : columns[i] * share / needed;
                // Each column starts where the one before it ends, and column 1 starts right after
                // the first column.
                at[i] = (i == 1 ? left + first : at[i - 1] + columns[i - 1]);
            }
            // The tallest wrapped heading sets one height for the whole heading row, so all
            // headings align at its bottom.
            double headingHeight = 0;
            for (std::size_t i = 1; i < n; ++i)
                headingHeight = std::max(
                    headingHeight, p.boundingRect(QRectF(0, 0, columns[i] - in(0.04), in(2)),
                                                  Qt::AlignRight | Qt::TextWordWrap, Q(headings[i]))
                                       .height());
            const double rowHeight = in(0.14);
            heading(title);
            // The headings must fit with up to four rows under them, so a table never begins with
            // its headings alone at the foot of a page.
            room(headingHeight +
                 rowHeight * static_cast<double>(std::min<std::size_t>(rows.size(), 4)));
            font(7, true);
            // heading() left y at a baseline; the heading boxes start 0.8 line above it.
            const double top = y - lineHeight * 0.8;
            p.drawText(QRectF(left, top, first, headingHeight), Qt::AlignLeft | Qt::AlignBottom,
                       Q(headings[0]));
            for (std::size_t i = 1; i < headings.size(); ++i)
                p.drawText(QRectF(at[i], top, columns[i] - in(0.04), headingHeight),
                           Qt::AlignRight | Qt::AlignBottom | Qt::TextWordWrap, Q(headings[i]));
            y = top + headingHeight + in(0.03);
            p.drawLine(QPointF(left, y), QPointF(right, y));
            font(7, false);
            for (const std::vector<QString>& cells : rows) {
                // A row that would cross kBottom starts a new page. room() is sure to break here,
                // since twice the row height cannot fit either.
                if (y + rowHeight > in(kBottom)) {
                    room(rowHeight * 2);
                    font(7, false);
                }
                // Rows are compared by address, so only the last row counts as the totals row, and
                // only when its name is Year.
                const bool total = &cells == &rows.back() && cells.front() == kYear;
                if (total)
                    p.drawLine(QPointF(left, y), QPointF(right, y));
                font(7, total);
                for (std::size_t i = 0; i < cells.size(); ++i) {
                    // Name cells are left-aligned in the first column and the others
                    // right-aligned, each elided to its cell's width.
                    const QRectF cell = i == 0 ? QRectF(left, y, first, rowHeight)
                                               : QRectF(at[i], y, columns[i] - in(0.04), rowHeight);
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
            // Value i belongs under heading i + 1, so indices 0 to 8 go to the hours row and the
            // rest to the energy row. Both rows open with the month name.
            for (std::size_t i = 0; i < values.size(); ++i) {
                // Each value is formatted with the pattern at its own index.
                const QString cell = Q(FormatNumber(values[i], patterns[i].c_str(), separators));
                (i + 1 < split ? hoursCells : energyCells).push_back(cell);
            }
            hourRows.push_back(hoursCells);
            energyRows.push_back(energyCells);
        };
        // Twelve month rows come from the months array; the year's totals follow as the last row,
        // which the table draws as totals.
        for (int m = 0; m < 12; ++m)
            addRow(analysis::MonthName(m + 1), s.months[static_cast<std::size_t>(m)]);
        addRow(kYear, s.total);
        // The hours table takes headings 0 to 9. The energy table takes the month heading, then
        // heading 10 onwards, matching the rows' split.
        std::vector<std::string> hourHeadings(headings.begin(),
                                              headings.begin() + static_cast<long>(split));
        std::vector<std::string> energyHeadings{headings.front()};
        energyHeadings.insert(energyHeadings.end(), headings.begin() + static_cast<long>(split),
                              headings.end());
        table(kHoursTable, hourHeadings, hourRows, 0.9);
        table(kEnergyTable, energyHeadings, energyRows, 0.9);

        // With no rotors, there is no comparison table.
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

        if (sensitivity && !sensitivity->rows.empty()) {
            const std::vector<std::vector<std::string>> cells =
                analysis::SensitivityTable(*sensitivity, s, separators);
            std::vector<std::vector<QString>> rows;
            // The sensitivity table's first row holds its headings; the rows after it hold the
            // values.
            for (std::size_t r = 1; r < cells.size(); ++r) {
                std::vector<QString> row;
                for (const std::string& c : cells[r])
                    row.push_back(Q(c));
                rows.push_back(row);
            }
            table(kSensitivityTable, cells.front(), rows, 1.3);
        }

        // Every assumption and result, line by line.
        heading(kAssumptions);
        lines(analysis::WeatherAssumptionLines(s, separators));
        heading(kDesign);
        lines(analysis::WeatherDesignLines(s, separators));
        heading(kResults);
        lines(analysis::WeatherResultLines(s, separators));
        heading(kDecision);
        lines(analysis::WeatherDecisionSettingLines(s, separators));
        lines(analysis::WeatherEconomicsLines(s, separators));
    });
}

} // namespace kestrix::report
