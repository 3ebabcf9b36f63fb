// What a window test program sets before its application object: the
// offscreen platform unless one is named (CTest also runs the program to list
// its tests, without the test's environment), a settings folder of its own,
// and a private runtime folder when the session has none, so Qt does not warn
// about XDG_RUNTIME_DIR in every run and every listing.
#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

namespace kestrix::test {

inline void PrepareHeadlessQt() {
    // The tests never read or write the user's settings: what the windows
    // keep, and what Qt keeps of its own (the file dialog's state in
    // QtProject.conf), goes to a folder of the run, removed at exit.
    static QTemporaryDir configHome;
    if (configHome.isValid())
        qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Made with mode 0700, as a runtime folder must be; removed at exit.
        static QTemporaryDir runtime;
        if (runtime.isValid())
            qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
}

} // namespace kestrix::test
