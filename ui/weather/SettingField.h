// A number setting of the weather year's air handler as a text field: kept
// in inch-pound units at full precision, shown and read in the units in
// force, and checked where it is typed. A typed text that is no number, is
// not whole where a whole number is asked, or lies outside the field's range
// is refused with a message naming the field, and the field shows its value
// again; nothing is rounded or clipped silently.
#pragma once

#include <QLineEdit>

#include <functional>
#include <optional>

namespace kestrix {
struct Separators;
}

namespace kestrix::ui::weather {

// What a field holds and how its unit turns with the units in force.
enum class Quantity {
    Plain,       // a share, an efficiency, a price: no unit change
    Temperature, // °F | °C
    Load,        // Btu/h | W
};

struct FieldSpec {
    const char* objectName;
    const char* name;   // "Room dry bulb", as the messages and a screen reader say it
    const char* ipUnit; // "°F", "%", "" (none)
    const char* siUnit;
    Quantity quantity = Quantity::Plain;
    double lo = 0, hi = 0; // the sane range, inch-pound
    bool loIncluded = true, hiIncluded = true;
    int decimals = 1;           // shown
    bool whole = false;         // only whole numbers
    bool optional = false;      // empty means "not given"
    const char* emptyText = ""; // the placeholder of an optional field left empty
};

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

signals:
    // A typed value was taken.
    void ValueChanged();

private:
    double Shown(double ip) const;
    double Stored(double shown) const;
    QString Text(double ip) const;
    void Show();

    FieldSpec spec_;
    std::function<kestrix::Separators()> separators_;
    Refuse refuse_;
    std::optional<double> value_;
    bool si_ = false;
};

} // namespace kestrix::ui::weather
