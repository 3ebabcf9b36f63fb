// The window tests run inside one QApplication with recorders in place of the
// message boxes and dialogs, so no test ever waits for a user.
#include "../HeadlessQt.h"
#include "UiTestSupport.h"

#include "Artwork.h"
#include "HelpViewer.h"
#include "Style.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace kestrix::ui::test {

// Set by main before any test runs; the seam owns the object, and tests reach it through this
// pointer to clear its records and queue answers.
MessageRecorder* Recorder = nullptr;

void MessageRecorder::Show(QWidget*, const QString& title, const QString& text, MessageKind kind,
                           const QString& helpFile, int helpTopic) {
    shown.push_back({title, text, kind, helpFile, helpTopic});
}

bool MessageRecorder::Confirm(QWidget*, const QString& title, const QString& text) {
    // Recorded as Information with no help file, while AskSave records Warning, so a test can tell
    // the two kinds of question apart in questions.
    questions.push_back({title, text, MessageKind::Information, {}, 0});
    if (confirmAnswers.empty())
        return true;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

SaveAnswer MessageRecorder::AskSave(QWidget*, const QString& title, const QString& text) {
    questions.push_back({title, text, MessageKind::Warning, {}, 0});
    if (saveAnswers.empty())
        return SaveAnswer::Discard;
    const SaveAnswer answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

} // namespace kestrix::ui::test

int main(int argc, char** argv) {
    // Runs before the QApplication is built; the style, help opener and artwork are then set up on
    // that application before any test runs.
    kestrix::test::PrepareHeadlessQt();
    QApplication app(argc, argv);
    kestrix::ui::ApplyKestrixStyle();
    kestrix::ui::SetHelpOpener(kestrix::ui::ShowHelp);
    kestrix::ui::InitArtwork();
    auto recorder = std::make_unique<kestrix::ui::test::MessageRecorder>();
    // Taken before the move below, which leaves recorder empty; afterwards this pointer is the
    // only way to reach the installed recorder.
    kestrix::ui::test::Recorder = recorder.get();
    kestrix::ui::SetMessageSeam(std::move(recorder));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
