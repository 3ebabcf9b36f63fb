// Accessible interfaces of the program's own; see AccessibleRoles.h.
#include "AccessibleRoles.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

#include <cstring>

namespace kestrix::ui {

namespace {

constexpr const char* kNamedByLabel = "kestrixNamedByLabel";

// A combo box whose name is its label and whose value is its choice. Its one
// child is the list it drops down, as in the toolkit's own interface.
class LabelledComboBox : public QAccessibleWidget {
public:
    explicit LabelledComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return Box()->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == Box()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = Box()->view()->isVisible();
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (Box()->view()->isVisible())
                Box()->hidePopup();
            else
                Box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(object()); }
};

// The first class of the toolkit's own that object is.
const char* ToolkitClass(const QObject& object) {
    for (const QMetaObject* m = object.metaObject(); m; m = m->superClass())
        if (m->className()[0] == 'Q' && !std::strchr(m->className(), ':'))
            return m->className();
    return "";
}

QAccessibleInterface* Interface(const QString& key, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (key == QLatin1String("QComboBox") && widget->property(kNamedByLabel).toBool())
        return new LabelledComboBox(static_cast<QComboBox*>(widget));
    // A window of the program's that the toolkit knows only as a QWidget;
    // asked once, for the most derived class.
    if (widget->isWindow() && key == QLatin1String(object->metaObject()->className()) &&
        qstrcmp(ToolkitClass(*object), "QWidget") == 0) {
        const bool dialog = widget->windowType() == Qt::Dialog;
        return new QAccessibleWidget(widget, dialog ? QAccessible::Dialog : QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void InstallAccessibleRoles() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&Interface);
}

void NameByLabel(QComboBox& box, const QString& label) {
    InstallAccessibleRoles();
    box.setProperty(kNamedByLabel, true);
    box.setAccessibleName(label);
}

} // namespace kestrix::ui
