// The Qt implementations of the message and dialog seams, and the switch that
// lets tests put recorders in their place.
#include "Seams.h"

#include "WindowTitle.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

namespace kestrix::ui {

namespace {

HelpOpener& HelpSlot() {
    static HelpOpener opener;
    return opener;
}

// A box wide enough for the window manager to show its title in full, and
// modal to its own window only, so the help viewer and the other windows stay
// usable.
void FitTitleAndModality(QMessageBox& box, QWidget* parent, const QString& title) {
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleBarWidth(title), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    if (parent)
        box.setWindowModality(Qt::WindowModal);
}

class QtMessageSeam : public MessageSeam {
public:
    void Show(QWidget* parent, const QString& title, const QString& text, MessageKind kind,
              const QString& helpFile, int helpTopic) override {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setText(text);
        box.setTextFormat(Qt::PlainText);
        // Warnings and the component's range message carry the exclamation
        // icon; an information box (About) has none.
        box.setIcon(kind == MessageKind::Information ? QMessageBox::NoIcon : QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        if (!helpFile.isEmpty() && HelpSlot()) {
            QPushButton* help = box.addButton(QMessageBox::Help);
            // The Help button opens the topic and leaves the box open: it no
            // longer reports to the box's button row, which would close it.
            help->disconnect(&box);
            if (auto* row = box.findChild<QDialogButtonBox*>())
                help->disconnect(row);
            QObject::connect(help, &QPushButton::clicked, &box,
                             [helpFile, helpTopic] { HelpSlot()(helpFile, helpTopic); });
        }
        FitTitleAndModality(box, parent, title);
        box.exec();
    }

    bool Confirm(QWidget* parent, const QString& title, const QString& text) override {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setText(text);
        box.setTextFormat(Qt::PlainText);
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        FitTitleAndModality(box, parent, title);
        return box.exec() == QMessageBox::Ok;
    }

    SaveAnswer AskSave(QWidget* parent, const QString& title, const QString& text) override {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setText(text);
        box.setTextFormat(Qt::PlainText);
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        // Each answer has its access key, Alt+S, Alt+D and Alt+C.
        box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
        box.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        FitTitleAndModality(box, parent, title);
        switch (box.exec()) {
        case QMessageBox::Save:
            return SaveAnswer::Save;
        case QMessageBox::Discard:
            return SaveAnswer::Discard;
        default:
            return SaveAnswer::Cancel; // Cancel, Escape or the box's close button
        }
    }
};

// Gives the keyboard back to the window a dialog came from. When the window
// manager hands the focus back while a popup of the dialog (the file name
// completer) is still closing, the toolkit ignores it: the window has the
// keyboard focus of the desktop yet is not active, and the keys typed next
// would go nowhere until the user clicked it.
void GiveKeysBack(QWidget* parent) {
    QWidget* window = parent ? parent->window() : nullptr;
    if (!window || !window->isVisible() || QApplication::activeWindow())
        return;
    if (QGuiApplication::focusWindow() == window->windowHandle())
        QApplication::setActiveWindow(window);
    else
        window->activateWindow();
}

// For a filter of one pattern ("Project Files (*.pjt)"), the name with that
// extension after it unless it already ends in it; any other name as it is.
QString WithTheOnlyExtension(const QString& name, const QString& filter) {
    const QRegularExpressionMatch only =
        QRegularExpression(QStringLiteral("^[^;]*\\(\\*(\\.\\w+)\\)$")).match(filter);
    if (!only.hasMatch() || name.isEmpty() || name.endsWith('/') ||
        name.endsWith(only.captured(1), Qt::CaseInsensitive))
        return name;
    return name.endsWith('.') ? name + only.captured(1).mid(1) : name + only.captured(1);
}

bool MayReplace(QWidget* parent, const QString& title, const QString& path) {
    return QMessageBox::question(parent, title,
                                 QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                     .arg(QFileInfo(path).fileName()),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

class QtDialogSeam : public DialogSeam {
public:
    QString OpenFileName(QWidget* parent, const QString& title, const QString& filter) override {
        const QString chosen = QFileDialog::getOpenFileName(parent, title, QString(), filter);
        GiveKeysBack(parent);
        return chosen;
    }
    QString SaveFileName(QWidget* parent, const QString& title, const QString& filter) override {
        QFileDialog dialog(parent, title, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an extension gets the filter's one ("*.pjt":
        // ".pjt") before the dialog checks for a file to replace, so the
        // user is asked about the file that will actually be written.
        const QRegularExpressionMatch suffix =
            QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
        if (suffix.hasMatch())
            dialog.setDefaultSuffix(suffix.captured(1));
        for (;;) {
            const bool accepted = dialog.exec() == QDialog::Accepted;
            GiveKeysBack(parent);
            if (!accepted || dialog.selectedFiles().isEmpty())
                return {};
            const QString chosen = dialog.selectedFiles().constFirst();
            // The dialog asked about the name as typed; the file written
            // may be that name with the extension after it ("1.5" is saved
            // as "1.5.pjt"): a file there is replaced only when the user says so.
            const QString written = WithTheOnlyExtension(chosen, filter);
            if (written == chosen || !QFileInfo::exists(written) ||
                MayReplace(&dialog, title, written))
                return written;
        }
    }
    bool Print(QWidget* parent, QPrinter& printer) override {
        QPrintDialog dialog(&printer, parent);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        GiveKeysBack(parent);
        return accepted;
    }
    QString ChooseItem(QWidget* parent, const QString& title, const QString& label,
                       const QStringList& items) override {
        bool ok = false;
        const QString chosen = QInputDialog::getItem(parent, title, label, items, 0, false, &ok);
        GiveKeysBack(parent);
        return ok ? chosen : QString();
    }
};

std::unique_ptr<MessageSeam>& MessageSlot() {
    static std::unique_ptr<MessageSeam> seam = std::make_unique<QtMessageSeam>();
    return seam;
}

std::unique_ptr<DialogSeam>& DialogSlot() {
    static std::unique_ptr<DialogSeam> seam = std::make_unique<QtDialogSeam>();
    return seam;
}

} // namespace

MessageSeam& Messages() {
    return *MessageSlot();
}
DialogSeam& Dialogs() {
    return *DialogSlot();
}

void SetMessageSeam(std::unique_ptr<MessageSeam> seam) {
    MessageSlot() = seam ? std::move(seam) : std::make_unique<QtMessageSeam>();
}

void SetDialogSeam(std::unique_ptr<DialogSeam> seam) {
    DialogSlot() = seam ? std::move(seam) : std::make_unique<QtDialogSeam>();
}

void SetHelpOpener(HelpOpener opener) {
    HelpSlot() = std::move(opener);
}

} // namespace kestrix::ui
