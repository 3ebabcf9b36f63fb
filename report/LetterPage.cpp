// The analyses' one-page PDF: the printer, the logo and the safe writer.
#include "report/LetterPage.h"

#include "analysis/OutputFile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QSvgRenderer>

namespace kestrix::report {

// Returns an empty text on success, else the first problem met: the output file's own error text
// is passed on as it is, and a failure to paint gives one line naming the path. Only a page that
// painted without error is committed.
QString WriteLetterPage(const QString& path, const QString& title,
                        const std::function<void(QPainter& painter, double dpi)>& draw) {
    analysis::OutputFile file(path.toStdString());
    if (file.Error())
        return QString::fromStdString(*file.Error());
    // From here on the printer writes the temporary path by its own name, so the output file's
    // stream is let go first.
    file.ReleaseStream();
    {
        // The printer and painter live only inside this block, so both are gone before Commit puts
        // the file in place.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file.TemporaryPath()));
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
        printer.setCreator("Kestrix");
        printer.setDocName(title);
        QPainter p;
        if (!p.begin(&printer))
            return QString("\"%1\" could not be written").arg(path);
        // The printer's dots per inch turn the logo's inch rectangle into device units: 2.7 in
        // from the left, 0.5 in down, 3.0 by 0.79 in, the same place as the logo step of the
        // report page.
        const double dpi = printer.resolution();
        QSvgRenderer logo(QStringLiteral(":/report/logo.svg"));
        // A logo that fails to load leaves its space empty, and the page is still written.
        if (logo.isValid())
            logo.render(&p, QRectF(2.7 * dpi, 0.5 * dpi, 3.0 * dpi, 0.79 * dpi));
        draw(p, dpi);
        if (!p.end() || printer.printerState() == QPrinter::Error)
            return QString("\"%1\" could not be written").arg(path);
    }
    // Commit is reached only when painting ended without error.
    if (const auto error = file.Commit())
        return QString::fromStdString(*error);
    return {};
}

} // namespace kestrix::report
