// The title dialog; positions are the design values in twips.
#include "FrmNew.h"

#include "ProjectFile.h"
#include "Seams.h"
#include "Style.h"
#include "Twips.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrix::ui {

namespace {

// Enter and Escape are handled by the dialog's own keyPressEvent, so neither flag is set on any
// button.
QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // Enter and Escape are the dialog's keys (keyPressEvent), whichever
    // control has the focus.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

// Sizes and positions are given in twips and turned into pixels by TwipSize and TwipRect. The
// dialog's size is fixed, and Tab runs from the title field to OK to Cancel.
FrmNew::FrmNew(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName("FrmNew");
    setFont(SansFont(8.25));
    setFixedSize(TwipSize(4800, 1080));

    label1_ = new QLabel("Project Title:", this);
    label1_->setObjectName("Label1");
    label1_->setGeometry(TwipRect(75, 240, 1185, 255));
    label1_->setFont(SansFont(8.25, true));
    label1_->setTextFormat(Qt::PlainText);

    txtTitle_ = new QLineEdit(this);
    txtTitle_->setObjectName("txtTitle");
    txtTitle_->setGeometry(TwipRect(1410, 240, 3285, 285));
    txtTitle_->setTextMargins(0, 0, 0, 0);

    cmdOK_ = MakeButton(this, "CmdOK", TwipRect(1440, 720, 735, 255), "OK");
    cmdCancel_ = MakeButton(this, "CmdCancel", TwipRect(2520, 720, 855, 255), "Cancel");
    setTabOrder(txtTitle_, cmdOK_);
    setTabOrder(cmdOK_, cmdCancel_);

    connect(cmdOK_, &QPushButton::clicked, this, &FrmNew::CmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &FrmNew::CmdCancel_Click);
}

// The text to put back on Cancel is captured only when the dialog goes from hidden to shown.
// Asking for the dialog again while it is open keeps the text from the first showing, and changes
// only the caption and the placement.
void FrmNew::ShowWithCaption(const QString& caption, const QWidget* over) {
    if (!isVisible())
        shownText_ = txtTitle_->text();
    if (over)
        PlaceOver(*this, *over);
    show();
    setWindowTitle(caption);
    raise();
    activateWindow();
    txtTitle_->setFocus();
}

// The dialog is hidden before the signals go out, and TitleAccepted comes before Finished. A
// receiver that clears its state on Finished, as ProjectCommands clears newPending_, has therefore
// already seen TitleAccepted with that state intact.
void FrmNew::CmdOK_Click() {
    const QString title = txtTitle_->text();
    if (const auto problem = TitleProblem(title.toStdString())) {
        Messages().Show(this, "Warning", QString::fromStdString(*problem), MessageKind::Warning);
        txtTitle_->setFocus();
        return;
    }
    hide();
    emit TitleAccepted(title);
    emit Finished();
}

void FrmNew::CmdCancel_Click() {
    // What was typed and cancelled does not come back next time.
    txtTitle_->setText(shownText_);
    hide();
    emit Finished();
}

// Keys other than Enter and Escape go to the base handler.
void FrmNew::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // On Cancel, Enter presses Cancel as a focused button does.
        if (focusWidget() == cmdCancel_)
            CmdCancel_Click();
        else
            CmdOK_Click();
        return;
    case Qt::Key_Escape:
        CmdCancel_Click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// A close that arrives while the dialog is already hidden by OK or Cancel only accepts the event,
// so no second Finished is sent.
void FrmNew::closeEvent(QCloseEvent* event) {
    // The window's close button is Cancel.
    if (isVisible()) {
        txtTitle_->setText(shownText_);
        emit Finished();
    }
    event->accept();
}

} // namespace kestrix::ui
