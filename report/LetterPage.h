// One Letter page in the printed report's style as a PDF file, for the
// analyses' exports: written under a temporary name and put in the target's
// place only when complete, with the house logo at the top.
#pragma once

#include <QString>

#include <functional>

class QPainter;

namespace kestrix::report {

// draw paints the page below the logo; dpi is the printer's resolution.
// Returns the problem, naming the file, or an empty text.
QString WriteLetterPage(const QString& path, const QString& title,
                        const std::function<void(QPainter& painter, double dpi)>& draw);

} // namespace kestrix::report
