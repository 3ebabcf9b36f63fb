// What the main window shows for a case: the same options replayed over a
// headless main window (form, component object, moisture calculator), for
// the outputs that are the window's own texts: calc's "display" member, the
// clipboard copies and the printed report. Everything else the commands give
// comes from the design (CalcSession).
#pragma once

#include "CalcOptions.h"

#ifdef KESTRIX_CLI_REPORT
#include <QString>
#endif

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrix {
class HeadlessForm;
}

namespace kestrix::cli {

class ShownWindow {
public:
    ShownWindow(const CalcOptions& options, std::string command, Separators separators);
    ~ShownWindow();
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;

    // Runs the options' steps in the window. Returns 0, or the exit status
    // after a message on stderr, as CalcSession::Run.
    int Run();

    // What the window shows, by control name, as calc's "display" member
    // lists it: texts, then the Calc button, the four labels' visibility and
    // the model list. Values are JSON texts.
    std::vector<std::pair<std::string, std::string>> Display() const;
    // What Edit > Copy (Excel) or Copy (Word) puts on the clipboard; none
    // when the copy's calculation gives no results.
    std::optional<std::string> Copy(int layout);
    // The window's controls, for tests that read what it shows.
    const HeadlessForm& Port() const;
#ifdef KESTRIX_CLI_REPORT
    // The printed report as a one-page PDF; the error, or empty.
    QString WritePdf(const QString& path);
#endif

private:
    struct Window;
    std::unique_ptr<Window> window_;
};

} // namespace kestrix::cli
