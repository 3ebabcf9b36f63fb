// The accessible names of the main window's controls.
#include "AccessibleNames.h"

#include "ResultTable.h"

namespace kestrix::ui {

namespace {

std::string Joined(std::string first, const std::string& separator, const std::string& second) {
    if (second.empty())
        return first;
    return first.append(separator).append(second);
}

// A result label: its caption, then what it shows and the unit, so that the
// quantity and its value are read together; before the first run the caption
// and the unit only.
std::string ResultName(const ResultInfo& row, const std::string& shown, bool si, bool acfm) {
    const std::string unit = UnitText(row.quantity, si, acfm);
    if (shown.empty())
        return Joined(row.caption, ", ", unit);
    return Joined(std::string(row.caption) + " " + shown, " ", unit);
}

} // namespace

std::vector<ControlText> AccessibleNames(const DesignCase& c, const FormPort& port) {
    std::vector<ControlText> out;
    out.reserve(kControlCount);
    for (const InputField& field : kInputFields)
        out.push_back({field.control,
                       Joined(field.heading, ", ", InputUnit(field.kind, c.SIUnits, c.AcfmUnits))});
    for (const ResultInfo& row : kResults)
        if (row.label)
            out.push_back(
                {*row.label, ResultName(row, port.Text(*row.label), c.SIUnits, c.AcfmUnits)});
    for (int id = 0; id < kControlCount; ++id) {
        const ControlInfo& info = kControls[id];
        if (!info.accessibleName)
            continue;
        const Control control = Control::FromId(id);
        std::string name = info.accessibleName;
        if (info.unitLabel) {
            if (const auto unit = Control::Find(info.unitLabel))
                name = Joined(name, ", ", port.Text(*unit));
        }
        if (info.withText)
            name = Joined(name, " ", port.Text(control));
        out.push_back({control, name});
    }
    return out;
}

} // namespace kestrix::ui
