// The "Main Units" dialog; positions are the design values in twips.
#include "frmPref.h"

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

} // namespace

frmPref::frmPref(QWidget* parent) : UnitChoiceDialog(kLayout, parent) {
    Apply = [this](bool si) {
        if (ApplyUnits)
            ApplyUnits(si);
    };
}

} // namespace kestrix::ui
