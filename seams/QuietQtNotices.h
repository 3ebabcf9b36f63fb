// Keeps stderr for errors. Qt prints two notices on stderr that say nothing
// is wrong:
// - "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to ..." in every run
//   without a desktop login (over ssh, from cron, in a container), after
//   which it uses a private folder of its own, which is all the programs need;
// - "This plugin does not support propagateSizeHints()" from the offscreen
//   platform, which has no window manager to tell a fixed window size.
// Those are dropped; every other message goes where it went before.
#pragma once

#include <QString>
#include <QtGlobal>

namespace kestrix {

inline void QuietHarmlessQtNotices() {
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtWarningMsg &&
                (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
                 text == QLatin1String("This plugin does not support propagateSizeHints()")))
                return;
            if (previous)
                previous(type, context, text);
        });
}

} // namespace kestrix
