// Runs that read their inputs back from the fields, as a list pick does.
#include "PickedRun.h"

#include "Units.h"

#include "common/NumberText.h"

#include <cstddef>
#include <utility>

namespace kestrix::analysis {

namespace {

// The inputs the limits may correct, whose fields show one decimal ("##0.0")
// in both unit systems: the temperatures and moistures.
bool Rounded(Input input) {
    const InputKind kind = FieldOf(input).kind;
    return kind == InputKind::Temperature || kind == InputKind::Moisture;
}

double AsShown(double value, const Separators& s) {
    const std::string shown = FormatNumber(value, "##0.0", s);
    const auto read = common::ParseNumberText(shown, s.decimalPoint, s.groupSeparator);
    return read ? *read : value;
}

} // namespace

InputValues AsFieldsShow(const InputValues& values, const Separators& separators) {
    InputValues shown = values;
    for (const Input input : kInputs)
        if (Rounded(input))
            shown[static_cast<std::size_t>(input)] =
                AsShown(shown[static_cast<std::size_t>(input)], separators);
    return shown;
}

RunOutcome RunAsPicked(CaseRunner& runner, const InputValues& values,
                       const Separators& separators) {
    RunOutcome first = runner.Run(values);
    if (!first.valid || !first.corrected)
        return first;
    // The corrected inputs, in the units in force, as the fields now show them.
    const DesignCase& c = runner.Case();
    const bool si = c.SIUnits;
    InputValues corrected = values;
    for (const Input input : kInputs)
        if (Rounded(input))
            corrected[static_cast<std::size_t>(input)] = ShownInputValue(c, FieldOf(input), si);
    const InputValues shown = AsFieldsShow(corrected, separators);
    // A correction the fields show exactly (a temperature clamped to its
    // limit) reads back as the same inputs: the second run would repeat the
    // first.
    if (shown == corrected)
        return first;
    const RunOutcome second = runner.RunAgain(shown);
    first.Append(second);
    first.valid = second.valid;
    return first;
}

} // namespace kestrix::analysis
