// kestrix-cli weather --pdf.
#include "WeatherPdf.h"

#ifdef KESTRIX_CLI_REPORT
#include "OffscreenApplication.h"
#include "report/WeatherPdf.h"
#endif

namespace kestrix::cli {

// Returns no value when the page was written, or the message for the caller to print when it was
// not; the report writer signals failure with a non-empty QString.
std::optional<std::string> WriteWeatherPdf(const std::string& path,
                                           const analysis::WeatherSummary& summary,
                                           const std::vector<analysis::RotorYear>& rotors,
                                           const Separators& separators,
                                           const analysis::Sensitivity* sensitivity) {
#ifdef KESTRIX_CLI_REPORT
    // The offscreen application is held in a named local, so it stays alive until the function
    // returns and the painting below runs while it exists.
    const auto app = StartOffscreenApplication();
    // The page (report/WeatherPdf.h) takes the summary, which carries every
    // setting, the comparison's rows and the sensitivity's.
    const QString error = report::WriteWeatherPdf(QString::fromLocal8Bit(path.c_str()), summary,
                                                  rotors, separators, sensitivity);
    // An empty error text is the report writer's sign of success.
    if (error.isEmpty())
        return std::nullopt;
    return error.toStdString();
#else
    (void)path;
    (void)summary;
    (void)rotors;
    (void)separators;
    (void)sensitivity;
    // A build without the report ignores every argument and always fails with this message.
    return "this build of kestrix-cli writes no PDF (it was built without the desktop program)";
#endif
}

} // namespace kestrix::cli
