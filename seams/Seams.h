// Seams for everything that blocks: message boxes, file dialogs, the print
// dialog. The program installs the Qt implementations; tests install recorders
// that answer at once and remember what the user would have been asked.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace kestrix::ui {

enum class MessageKind { Warning, Information, Error };

// The answers to a question about work that has not been saved.
enum class SaveAnswer { Save, Discard, Cancel };

class MessageSeam {
public:
    virtual ~MessageSeam() = default;
    // A modal box with an OK button; when helpFile is not empty a Help button
    // opens that help topic (the box stays open).
    virtual void Show(QWidget* parent, const QString& title, const QString& text, MessageKind kind,
                      const QString& helpFile = {}, int helpTopic = 0) = 0;
    // A modal question with Save, Discard and Cancel (Save the default,
    // Escape is Cancel). A seam without a user to ask answers Discard, so an
    // unattended run ends as it always has.
    virtual SaveAnswer AskSave(QWidget* parent, const QString& title, const QString& text) {
        (void)parent;
        (void)title;
        (void)text;
        return SaveAnswer::Discard;
    }
};

class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    // Returns the chosen path, or an empty string when the user cancels.
    virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& filter) = 0;
    virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& filter) = 0;
    // Shows the print dialog on printer; false when the user cancels.
    virtual bool Print(QWidget* parent, QPrinter& printer) = 0;
    // A modal list to pick one of items from (the first selected); the item
    // chosen, or an empty string when the user cancels. A seam without a
    // user to ask picks none.
    virtual QString ChooseItem(QWidget* parent, const QString& title, const QString& label,
                               const QStringList& items) {
        (void)parent;
        (void)title;
        (void)label;
        (void)items;
        return {};
    }
};

// The seams in force. Start with the Qt implementations; tests replace them.
MessageSeam& Messages();
DialogSeam& Dialogs();
void SetMessageSeam(std::unique_ptr<MessageSeam> seam);
void SetDialogSeam(std::unique_ptr<DialogSeam> seam);

// What the message box's Help button does: the program opens its help viewer
// on the topic. Until one is set the box has no Help button.
using HelpOpener = std::function<void(const QString& helpFile, int helpTopic)>;
void SetHelpOpener(HelpOpener opener);

} // namespace kestrix::ui
