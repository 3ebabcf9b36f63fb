// The results display as plain functions of the design case: the unit
// captions, the input field texts and the result label texts in the chosen
// units, with the number patterns of each control. The main window, the report,
// the clipboard copies, the CLI and the analyses all take their texts from
// here; the window's procedures that write them are RotorFormDisplay.cpp.
#pragma once

#include "Controls.h"
#include "DesignCase.h"
#include "NumberFormat.h"
#include "StreamVolume.h"

#include <string>
#include <vector>

namespace kestrix {

struct ControlText {
    Control control;
    std::string text;
};

// UnitLabels: the unit captions in IP or SI, in the order they are written.
std::vector<ControlText> UnitCaptionTexts(const DesignCase& c);
// The tooltips of the input fields and the calculator's dry bulb in the
// units in force.
std::vector<ControlText> ToolTipTexts(const DesignCase& c);

// An input's value in the units the field shows it in: °C, g/kg, m³/h and m
// in SI; a volume as actual at its stream's state while actual units are in
// force.
double ShownInputValue(const DesignCase& c, const InputField& field, bool si);

// The unit of an input in tables, headings and axes ("°F", "acmh", "ft").
const char* InputUnit(InputKind kind, bool si, bool acfm);

// The number pattern of an input's field in IP or SI units ("##0.0",
// "###,###"); for an elevation in feet, which the field shows as plain number
// text, the grouped pattern tables use.
const char* InputPattern(InputKind kind, bool si);

// One input field's text as FillText (si false) or FillTextSI writes it.
std::string InputFieldText(const DesignCase& c, const InputField& field,
                           const Separators& separators, bool si);
// The number the field's text reads back as, in the units in force: the
// value rounded as the field shows it, with no text in between. This is the
// one "as shown" step: a value given equal to it is the value the field
// already holds.
double ShownInputNumber(const DesignCase& c, const InputField& field, bool si);

// The caption a unit label shows for the case's unit system ("scfm" for
// lblscfm(0)); empty for a control that is no unit caption.
std::string UnitCaption(const DesignCase& c, Control control);

// The heat frame's caption.
const char* HeatCaption(bool si);

// The exhaust condensate label's text ("1.0 lb/h").
std::string CondensateText(const DesignCase& c, const Separators& separators);

// FillText / FillTextSI: the title dialog's field and the seven input fields,
// in the order they are written (txtTitle, txtWoa, txtToa, txtWra, txtTra,
// txtVsa, txtVra, txtElev). si chooses FillTextSI's units.
std::vector<ControlText> InputFieldTexts(const DesignCase& c, const Separators& separators,
                                         bool si);

// FillCaptions / FillCaptionsSI: the heat frame caption, the result labels and
// status panel 3, in the order they are written ("fmeHeat", "lblVels", ...,
// "lblHeatT", "sbrStatus.Panel3"). lblFrost's visibility and the Calc button
// are not texts; the window procedures set them.
std::vector<ControlText> ResultTexts(const DesignCase& c, const Separators& separators, bool si);

} // namespace kestrix
