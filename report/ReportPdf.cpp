// Writes the report page as a one-page PDF, for File > Export PDF... and for
// kestrix-cli report. Needs a QGuiApplication (the offscreen platform will do).
#include "report/ReportCommands.h"

#include "report/Printout.h"

#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace kestrix::report {

QString WritePdf(RotorForm& form, const QString& path) {
    if (!PrinterServiceAvailable())
        return QStringLiteral("the printer service is not available");
    const std::string target = QFile::encodeName(path).toStdString();
    const auto failed = [&](const std::string& problem) {
        return QString::fromStdString(files::NamedProblem(target, problem));
    };

    // Painted into a file beside the target, which takes the target's place
    // only when complete: a failure never leaves a half-written file, and
    // only a regular file is ever replaced.
    files::AtomicFile file(target);
    if (!file.Problem().empty())
        return failed(file.Problem());
    const QString temporary = QFile::decodeName(file.TemporaryPath().c_str());
    QString error;
    bool printerFailed = false;
    {
        // The printer closes its file when it goes out of scope.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(temporary);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
        printer.setCreator(QStringLiteral("Kestrix"));
        printer.setDocName(QStringLiteral("Kestrix Rotor Selection"));
        error = Printout(form, printer);
        printerFailed = printer.printerState() == QPrinter::Error;
    }
    if (!error.isEmpty() && error != QStringLiteral("the printer could not be started"))
        return error;
    if (!error.isEmpty() || printerFailed || QFileInfo(temporary).size() == 0)
        return QStringLiteral("\"%1\" could not be written").arg(path);
    if (const auto problem = file.Commit())
        return failed(*problem);
    return {};
}

} // namespace kestrix::report
