// The controls the two unit preference dialogs share.
#include "UnitChoiceDialog.h"

#include "Style.h"
#include "Twips.h"
#include "WindowPlacement.h"
#include "WindowTitle.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace kestrix::ui {

namespace {

// An option button reaches to the frame's right edge, so that its caption
// is never cut off where the desktop draws a wider indicator than designed.
QRect OptionRect(int left, int top, int height, int frameWidth) {
    return TwipRect(left, top, frameWidth - left - 60, height);
}

QRect FromTwips(const QRect& r) {
    return TwipRect(r.x(), r.y(), r.width(), r.height());
}

} // namespace

UnitChoiceControls BuildUnitChoiceDialog(QWidget& dialog, const UnitChoiceLayout& layout) {
    UnitChoiceControls c;
    dialog.setObjectName(layout.objectName);
    dialog.setWindowTitle(layout.title);
    dialog.setFont(SansFont(8.25));
    // The designed client size, widened where the window manager could not
    // show the caption in full beside its buttons.
    // The controls then keep their places, centred in the wider window.
    QSize client = TwipSize(layout.clientTwips.width(), layout.clientTwips.height());
    const int widened = qMax(client.width(), TitleBarWidth(layout.title));
    const QPoint shift((widened - client.width()) / 2, 0);
    client.setWidth(widened);
    dialog.setFixedSize(client);

    // Alt+U takes the keys to the choice.
    c.frame = new QGroupBox("&Units", &dialog);
    c.frame->setObjectName("Frame1");
    c.frame->setGeometry(FromTwips(layout.frameTwips).translated(shift));
    for (int i = 0; i < 2; ++i) {
        c.options[i] = new QRadioButton(layout.captions[i], c.frame);
        c.options[i]->setObjectName(QStringLiteral("%1(%2)").arg(layout.optionArray).arg(i));
        c.options[i]->setGeometry(
            OptionRect(layout.optionLeft, layout.optionTops[i], 255, layout.frameTwips.width()));
    }
    c.options[0]->setChecked(true);

    c.ok = new QPushButton("OK", &dialog);
    c.ok->setObjectName("OKButton");
    c.ok->setGeometry(FromTwips(layout.okTwips).translated(shift));
    // Enter presses OK wherever the focus is; Escape is Cancel (the dialogs'
    // reject()).
    c.ok->setDefault(true);
    c.cancel = new QPushButton("Cancel", &dialog);
    c.cancel->setObjectName("CancelButton");
    c.cancel->setGeometry(FromTwips(layout.cancelTwips).translated(shift));
    return c;
}

UnitChoiceDialog::UnitChoiceDialog(const UnitChoiceLayout& layout, QWidget* parent)
    : QDialog(parent), controls_(BuildUnitChoiceDialog(*this, layout)) {
    connect(controls_.ok, &QPushButton::clicked, this, &UnitChoiceDialog::Accept);
    connect(controls_.cancel, &QPushButton::clicked, this, &UnitChoiceDialog::CancelButton_Click);
}

bool UnitChoiceDialog::SecondChosen() const {
    return !controls_.options[0]->isChecked();
}

void UnitChoiceDialog::SetChoice(bool second) {
    controls_.options[second ? 1 : 0]->setChecked(true);
}

void UnitChoiceDialog::SetCaptions(const QString& first, const QString& second) {
    controls_.options[0]->setText(first);
    controls_.options[1]->setText(second);
}

void UnitChoiceDialog::ShowModeless(const QWidget* over) {
    if (over)
        PlaceOver(*this, *over);
    show();
    raise();
    activateWindow();
}

void UnitChoiceDialog::Accept() {
    if (Apply)
        Apply(SecondChosen());
    hide();
}

void UnitChoiceDialog::CancelButton_Click() {
    hide();
}

void UnitChoiceDialog::reject() {
    CancelButton_Click();
}

} // namespace kestrix::ui
