// The field reader: arbitrary texts in the seven input fields (split at
// newlines), in IP or SI and standard or actual volumes, through whole Calc
// commands. No crash, no hang, and never a result that is not finite.
#include "StartedForm.h"


#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace {

using namespace kestrix;

void CheckFinite(const DesignCase& c) {
    ForEachCalculationMember(
        []<class T>(const char*, const T& v) {
            if constexpr (std::is_same_v<T, double>)
                if (!std::isfinite(v))
                    std::abort();
        },
        c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    static fuzzing::StartedForms started(KESTRIX_CATALOGUE_DIR, false);
    RotorForm& form = started.Start(data[0] & 1, data[0] & 2);
    HeadlessForm& port = started.Port();
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t start = 0;
    for (int round = 0; round < 2 && start <= text.size(); ++round) {
        for (const InputField& field : kInputFields) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            port.SetText(field.control, text.substr(start, end - start));
            start = end + 1;
            if (start > text.size())
                break;
        }
        form.CmdCalc_Click();
        CheckFinite(form.Case());
        if (port.ListCount("lstRotor") > 1)
            port.SetListIndex("lstRotor", port.ListIndex("lstRotor") == 0 ? 1 : 0);
        CheckFinite(form.Case());
    }
    return 0;
}
