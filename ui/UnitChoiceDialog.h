// The one unit preference dialog the two ("Main Units", "Air Flow Units") are
// made from: a frame "Units" with two option buttons, and OK and Cancel
// buttons, placed by their design positions in twips. Loaded once and only
// shown and hidden, so its option buttons keep their state; OK applies the
// choice, Cancel (Escape, the close button) only hides it.
#pragma once

#include <QDialog>
#include <QRect>

#include <functional>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kestrix::ui {

struct UnitChoiceLayout {
    const char* objectName;  // the dialog's control name
    const char* title;       // its caption
    QSize clientTwips;       // client area
    QRect frameTwips;        // the frame "Units"
    const char* optionArray; // control array of the two option buttons
    const char* captions[2];
    int optionLeft; // twips, inside the frame
    int optionTops[2];
    QRect okTwips;
    QRect cancelTwips;
};

struct UnitChoiceControls {
    QGroupBox* frame = nullptr;
    QRadioButton* options[2] = {nullptr, nullptr};
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// Builds the controls on dialog; option 0 starts selected.
UnitChoiceControls BuildUnitChoiceDialog(QWidget& dialog, const UnitChoiceLayout& layout);

class UnitChoiceDialog : public QDialog {
    Q_OBJECT
public:
    UnitChoiceDialog(const UnitChoiceLayout& layout, QWidget* parent);

    // What OK does with the choice: true when the second option is chosen.
    std::function<void(bool second)> Apply;

    // The choice the option buttons show: true for the second option.
    bool SecondChosen() const;
    void SetChoice(bool second);
    // New captions of the two option buttons.
    void SetCaptions(const QString& first, const QString& second);

    // Shows the dialog without an owner and without blocking; it opens over
    // the window it was asked from (over), when one is given.
    void ShowModeless(const QWidget* over = nullptr);

public slots:
    // OK: applies the choice the options show, then hides the dialog.
    void Accept();
    // Cancel: hides the dialog; the options keep what was chosen.
    void CancelButton_Click();

    // Escape and the window's close button do what Cancel does.
    void reject() override;

private:
    UnitChoiceControls controls_;
};

} // namespace kestrix::ui
