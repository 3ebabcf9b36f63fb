// A number setting of the weather year's air handler as a text field: kept
// in inch-pound units at full precision, shown and read in the units in
// force, and checked where it is typed. A typed text that is no number, is
// not whole where a whole number is asked, or lies outside the field's range
// is refused with a message naming the field, and the field shows its value
// again; nothing is rounded or clipped silently.
#pragma once

#include "WeatherSettings.h"

#include <QLabel>
#include <QLineEdit>

#include <string>

#include <functional>
#include <optional>

namespace kestrix {
struct Separators;
}

namespace kestrix::ui::weather {

struct FieldSpec {
    const char* objectName = "";
    std::string name;   // "Room dry bulb", as the label, the messages and a screen reader say it
    std::string ipUnit; // "°F", "%", "" (none)
    std::string siUnit;
    analysis::SettingQuantity quantity = analysis::SettingQuantity::Ratio;
    double lo = 0, hi = 0; // the sane range, inch-pound
    bool loIncluded = true, hiIncluded = true;
    int decimals = 1;           // shown
    bool whole = false;         // only whole numbers
    bool optional = false;      // empty means "not given"
    const char* emptyText = ""; // the placeholder of an optional field left empty
    std::string tooltip;        // what the setting is
};

// The field of a number row of the table of settings.
FieldSpec FieldSpecOf(const analysis::SettingRow& row, const char* objectName);

class SettingField : public QLineEdit {
    Q_OBJECT
public:
    using Refuse = std::function<void(const QString& message)>;
    SettingField(QWidget* parent, const FieldSpec& spec,
                 std::function<kestrix::Separators()> separators, Refuse refuse);

    const FieldSpec& Spec() const { return spec_; }
    // The value in inch-pound units; none for an optional field left empty.
    std::optional<double> Value() const { return value_; }
    void SetValue(std::optional<double> ip);
    // Shows the value in the other unit system; the value is unchanged.
    void SetSI(bool si);
    bool SI() const { return si_; }
    // The unit shown: "°F", "W", "%".
    QString Unit() const;
    // "Room dry bulb, °F": the label's text and the accessible name.
    QString Caption() const;
    // Takes what is typed, as leaving the field does; false when refused.
    bool Commit();
    // The label that names the field: it shows Caption() in the units in
    // force whenever the field shows its value.
    void SetCaptionLabel(QLabel* label);

signals:
    // A typed value was taken.
    void ValueChanged();

private:
    double Shown(double ip) const;
    double Stored(double shown) const;
    QString Text(double ip) const;
    void Show();
    // The placeholder only while the field is empty: a screen reader reads
    // it as the field's description, which a field holding a value has not.
    void ShowPlaceholder();

    FieldSpec spec_;
    std::function<kestrix::Separators()> separators_;
    Refuse refuse_;
    std::optional<double> value_;
    bool si_ = false;
    QLabel* label_ = nullptr;
};

} // namespace kestrix::ui::weather
