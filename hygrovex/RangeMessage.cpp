// Routing of the range message to the host's handler, the message box or stderr.
#include "RangeMessage.h"

#include <cstdio>

namespace hygrovex {

namespace {

// The handler a thread installed receives that thread's range messages.
thread_local MessageHandler gHandler = nullptr;
thread_local void* gHandlerContext = nullptr;
// Installed once, when the library loads; it shows nothing off the Qt
// application's thread.
MessagePresenter gPresenter = nullptr;

} // namespace

Message RangeMessage() {
    return Message{kRangeMessageTitle, kRangeMessageText, kRangeMessageHelpFile,
                   kRangeMessageHelpTopic};
}

void ShowRangeMessage() {
    const Message message = RangeMessage();
    if (gHandler) {
        gHandler(gHandlerContext, message);
        return;
    }
    if (gPresenter && gPresenter(message))
        return;
    std::fprintf(stderr, "%s: %s\n", message.title, message.text);
}

void SetDefaultMessagePresenter(MessagePresenter presenter) {
    gPresenter = presenter;
}

} // namespace hygrovex

extern "C" void HygrovexSetMessageHandler(hygrovex::MessageHandler handler, void* context) {
    hygrovex::gHandler = handler;
    hygrovex::gHandlerContext = handler ? context : nullptr;
}
