// Accessible interfaces of the program's own; see AccessibleRoles.h.
#include "AccessibleRoles.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QListWidget>
#include <QPointer>

#include <cstring>
#include <map>

namespace kestrix::ui {

namespace {

// Property that NameByLabel sets on a combo box; Interface answers with LabelledComboBox only for
// boxes that carry it, so every other combo box keeps the toolkit's interface.
constexpr const char* kNamedByLabel = "kestrixNamedByLabel";

// A combo box whose name is its label and whose value is its choice. Its one
// child is the list it drops down, as in the toolkit's own interface.
class LabelledComboBox : public QAccessibleWidget {
public:
    explicit LabelledComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    // Only the value is replaced; the name comes from the base interface, which reads the
    // accessible name NameByLabel set, so the label stays the name while the current choice is
    // read as the value.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return Box()->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 1; }
    // Index 0 maps to the drop-down view's interface and any other index to nullptr; indexOfChild
    // below is the inverse of this mapping.
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == Box()->view() ? 0 : -1;
    }
    // No point is hit-tested to the list, so a query by position never yields a child.
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        // Read afresh on each query, so expanded follows the popup as it opens and closes.
        state.expanded = Box()->view()->isVisible();
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    // Both the show-menu and the press action toggle the popup: it is hidden when its view is
    // visible and shown otherwise; any other action goes to the base interface.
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

// The model list's item: its text, selected when chosen, and focused only
// while the list itself has the focus (the toolkit calls the current row
// focused wherever the focus is).
class ModelListItem : public QAccessibleInterface {
public:
    // Keeps the list through a QPointer and a row number rather than the item, so each query looks
    // the item up again and a destroyed list reads as null instead of dangling.
    ModelListItem(QListWidget* list, int row) : list_(list), row_(row) {}

    // A row at or past the end, for instance after rows were removed, makes the interface invalid.
    bool isValid() const override { return list_ && row_ < list_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(list_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        const QListWidgetItem* item = Item();
        return item && (t == QAccessible::Name) ? item->text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The item's rectangle is in viewport coordinates; its corner is mapped to global screen
    // coordinates and its size is kept.
    QRect rect() const override {
        const QListWidgetItem* item = Item();
        if (!item)
            return {};
        const QRect r = list_->visualItemRect(item);
        return QRect(list_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        const QListWidgetItem* item = Item();
        if (!item) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = item->isSelected();
        s.focused = list_->hasFocus() && list_->currentRow() == row_;
        const QRect shown = list_->viewport()->rect();
        // An item scrolled out of the viewport, or any item of a hidden list, is reported
        // invisible and offscreen alike.
        s.invisible = !list_->isVisible() || !shown.intersects(list_->visualItemRect(item));
        s.offscreen = s.invisible;
        return s;
    }

private:
    QListWidgetItem* Item() const { return list_ ? list_->item(row_) : nullptr; }

    QPointer<QListWidget> list_;
    int row_;
};

// The model list: a list whose items are ModelListItem, each made once and
// kept by the toolkit's registry for as long as the list lives.
class ModelList : public QAccessibleWidget {
public:
    explicit ModelList(QListWidget* list) : QAccessibleWidget(list, QAccessible::List) {}
    // Each interface is in the registry under the id kept in items_, and the registry owns it, so
    // it is deleted through that id.
    ~ModelList() override {
        for (const auto& [row, id] : items_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return List()->count(); }
    // The first query for a row makes and registers its interface and keeps the id; later queries
    // return the same interface from the registry.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= List()->count())
            return nullptr;
        const auto found = items_.find(index);
        if (found != items_.end())
            return QAccessible::accessibleInterface(found->second);
        auto* item = new ModelListItem(List(), index);
        items_[index] = QAccessible::registerAccessibleInterface(item);
        return item;
    }
    // Only interfaces that child has already made are searched, so one that was never made gives
    // -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [row, id] : items_)
            if (QAccessible::accessibleInterface(id) == child)
                return row;
        return -1;
    }
    // The global point is mapped into the viewport before indexAt; a hit yields that row's child,
    // which is made on first use.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = List()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = List()->indexAt(at);
        return index.isValid() ? child(index.row()) : nullptr;
    }

private:
    QListWidget* List() const { return static_cast<QListWidget*>(object()); }

    // Mutable because the const child() fills this cache.
    mutable std::map<int, QAccessible::Id> items_;
};

// The first class of the toolkit's own that object is.
const char* ToolkitClass(const QObject& object) {
    // Walks from the most derived class upward and takes the first name that starts with Q and has
    // no scope separator; a program class in a namespace deriving straight from QWidget gives
    // "QWidget".
    for (const QMetaObject* m = object.metaObject(); m; m = m->superClass())
        if (m->className()[0] == 'Q' && !std::strchr(m->className(), ':'))
            return m->className();
    return "";
}

// The toolkit passes the class name it is looking up as key; returning nullptr leaves the object
// to the toolkit's own interfaces.
QAccessibleInterface* Interface(const QString& key, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (key == QLatin1String("QComboBox") && widget->property(kNamedByLabel).toBool())
        return new LabelledComboBox(static_cast<QComboBox*>(widget));
    if (key == QLatin1String("QListWidget") && object->objectName() == QLatin1String("lstRotor"))
        return new ModelList(static_cast<QListWidget*>(widget));
    // A window of the program's that the toolkit knows only as a QWidget;
    // asked once, for the most derived class.
    if (widget->isWindow() && key == QLatin1String(object->metaObject()->className()) &&
        qstrcmp(ToolkitClass(*object), "QWidget") == 0) {
        // A window of type Qt::Dialog gets the Dialog role and any other window the Window role.
        const bool dialog = widget->windowType() == Qt::Dialog;
        return new QAccessibleWidget(widget, dialog ? QAccessible::Dialog : QAccessible::Window);
    }
    return nullptr;
}

} // namespace

// The static flag is set before the factory is installed, so a second call returns before
// installing anything.
void InstallAccessibleRoles() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&Interface);
}

void NameByLabel(QComboBox& box, const QString& label) {
    // Called first so that the factory is in place before the box's interface is asked for.
    InstallAccessibleRoles();
    box.setProperty(kNamedByLabel, true);
    box.setAccessibleName(label);
}

} // namespace kestrix::ui
