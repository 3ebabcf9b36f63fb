// The forwarding of the component's range message to a FormPort.
#include "ComponentMessages.h"

namespace kestrix {

void ForwardComponentMessage(void* port, const hygrovex::Message& message) {
    // Without a port to show it on, the component's message is dropped unseen.
    if (!port)
        return;
    // A null title becomes "Error" and a null text or help file becomes empty, so the port never
    // gets a null string. The icon is always Critical.
    static_cast<FormPort*>(port)->MessageBox(
        message.title ? message.title : "Error", message.text ? message.text : "",
        MessageIcon::Critical, message.helpFile ? message.helpFile : "", message.helpTopic);
}

void ForwardComponentNotice(void* events, const hygrovex::Message& message) {
    if (!events)
        return;
    Notice notice = Notice::Of(Notice::Kind::Component);
    // These are the same fallbacks ForwardComponentMessage uses, so a window and a recorded notice
    // read alike.
    notice.title = message.title ? message.title : "Error";
    notice.text = message.text ? message.text : "";
    notice.helpFile = message.helpFile ? message.helpFile : "";
    notice.helpTopic = message.helpTopic;
    static_cast<DesignEvents*>(events)->Tell(notice);
}

} // namespace kestrix
