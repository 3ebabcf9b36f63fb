#include "AccessibleNamesWidgets.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace kestrix::ui {

namespace {

const char* const kCaptionForSight = "captionForSight";

// A caption label as assistive technology sees it: static text that is not
// shown (AT-SPI: neither visible nor showing), so that screen readers skip it.
class SightCaption : public QAccessibleWidget {
public:
    explicit SightCaption(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

QAccessibleInterface* CaptionFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QLabel") || !object ||
        !object->property(kCaptionForSight).toBool())
        return nullptr;
    return new SightCaption(static_cast<QLabel*>(object));
}

} // namespace

void MarkCaptionForSight(QLabel& label) {
    // Installed once, before any interface of a marked label is asked for.
    static const bool installed = [] {
        QAccessible::installFactory(CaptionFactory);
        return true;
    }();
    (void)installed;
    label.setProperty(kCaptionForSight, true);
    // Setting the label's text may have made its interface already, before
    // the mark: it is made anew, by the factory.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&label);
    if (made && !dynamic_cast<SightCaption*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace kestrix::ui
