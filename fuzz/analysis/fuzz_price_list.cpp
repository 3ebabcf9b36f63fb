// The price-list reader on arbitrary bytes: no crash, no hang; a list is
// either read, every cost finite and at least 0 and every model findable by
// its own name in any case, or refused with a reason naming its line. Seeds:
// a plain list, one with a byte-order mark, CR LF lines, columns in another
// order and a quoted model, and one naming a model twice.
#include "PriceList.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrix::analysis;
    const PriceListReading r =
        ParsePriceList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!r.list) {
        if (r.error.rfind("line ", 0) != 0)
            std::abort();
        return 0;
    }
    if (!r.error.empty())
        std::abort();
    for (const auto& [model, cost] : r.list->costs) {
        if (!std::isfinite(cost) || cost < 0 || model.empty())
            std::abort();
        std::string lower = model;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (r.list->Cost(lower) != cost)
            std::abort();
    }
    return 0;
}
