// Keeps stderr for errors in runs without a desktop login. Qt warns
// "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to ..." whenever that
// variable is missing (over ssh, from cron, in a container) and then uses a
// private folder of its own, which is all the programs need. That one notice
// is dropped; every other message goes where it went before.
#pragma once

#include <QString>
#include <QtGlobal>

namespace kestrix {

inline void QuietMissingRuntimeDir() {
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtWarningMsg &&
                text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
                return;
            if (previous)
                previous(type, context, text);
        });
}

} // namespace kestrix
