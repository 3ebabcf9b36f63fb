// The "Main Units" dialog; positions are the design values in twips. The
// pressure frame sits below the units frame and takes the width its longer
// caption needs.
#include "frmPref.h"

#include "Texts.h"
#include "Twips.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace kestrix::ui {

namespace {

const UnitChoiceLayout kLayout = {
    .objectName = "frmPref",
    .title = "Main Units",
    .clientTwips = QSize(3510, 1110),
    .frameTwips = QRect(360, 120, 1455, 855),
    .optionArray = "optUnits",
    .captions = {"IP (English)", "SI (metric)"},
    .optionLeft = 120,
    .optionTops = {240, 480},
    .okTwips = QRect(2160, 120, 1215, 375),
    .cancelTwips = QRect(2160, 600, 1215, 375),
};

// The pressure frame, below the units frame, in twips.
constexpr int kPressureFrameTop = 1110;
constexpr int kPressureFrameHeight = 855;
constexpr int kMarginTwips = 360;

} // namespace

frmPref::frmPref(QWidget* parent) : UnitChoiceDialog(kLayout, parent) {
    Apply = [this](bool si) {
        if (ApplyPressure)
            ApplyPressure(PressureChosen());
        if (ApplyUnits)
            ApplyUnits(si);
    };

    const QString captions[2] = {QString::fromUtf8(text::kPressureFitChoice),
                                 QString::fromUtf8(text::kPressureStandardChoice)};
    pressureFrame_ = new QGroupBox(QString::fromUtf8(text::kPressureAtElevation), this);
    pressureFrame_->setObjectName("fmePressure");
    // An option is as wide as its caption beside the desktop's indicator.
    const QFontMetrics metrics(font());
    const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                          style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) + 8;
    int optionWidth = 0;
    for (const QString& caption : captions)
        optionWidth = qMax(optionWidth, metrics.horizontalAdvance(caption) + indicator);

    const QRect units = TwipRect(kLayout.frameTwips.x(), kLayout.frameTwips.y(),
                                 kLayout.frameTwips.width(), kLayout.frameTwips.height());
    const int left = units.x();
    const int optionLeft = TwipRect(kLayout.optionLeft, 0, 0, 0).x();
    const int frameWidth = qMax(width() - 2 * left, optionWidth + 2 * optionLeft);
    const QRect frame = TwipRect(0, kPressureFrameTop, 0, kPressureFrameHeight);
    pressureFrame_->setGeometry(left, frame.y(), frameWidth, frame.height());
    for (int i = 0; i < 2; ++i) {
        pressureOptions_[i] = new QRadioButton(captions[i], pressureFrame_);
        pressureOptions_[i]->setObjectName(QStringLiteral("optPressure(%1)").arg(i));
        const QRect row = TwipRect(0, kLayout.optionTops[i], 0, 255);
        pressureOptions_[i]->setGeometry(optionLeft, row.y(), frameWidth - optionLeft - 4,
                                         row.height());
    }
    pressureOptions_[0]->setChecked(true);
    // Through the dialog as it stands: the units, the pressure model, OK and
    // Cancel (the pressure frame, made last, would otherwise come after them).
    auto* ok = findChild<QPushButton*>("OKButton");
    auto* cancel = findChild<QPushButton*>("CancelButton");
    auto* si = findChild<QRadioButton*>("optUnits(1)");
    if (ok && cancel && si) {
        setTabOrder(si, pressureOptions_[0]);
        setTabOrder(pressureOptions_[0], pressureOptions_[1]);
        setTabOrder(pressureOptions_[1], ok);
        setTabOrder(ok, cancel);
    }

    const QRect margin = TwipRect(0, 0, kMarginTwips, 120);
    setFixedSize(qMax(width(), left + frameWidth + margin.width()),
                 frame.y() + frame.height() + margin.height());
}

PressureModel frmPref::PressureChosen() const {
    return pressureOptions_[1]->isChecked() ? PressureModel::StandardAtmosphere
                                            : PressureModel::Fit;
}

void frmPref::SetPressureChoice(PressureModel model) {
    pressureOptions_[model == PressureModel::StandardAtmosphere ? 1 : 0]->setChecked(true);
}

} // namespace kestrix::ui
