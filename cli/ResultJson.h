// The JSON members of one comparison or sweep row: the model, the design-case
// fields at full precision (null when the run gave no result), the run's
// flags and messages.
#pragma once

#include "Json.h"

#include "analysis/ResultFields.h"

#include <cstddef>
#include <string>

namespace kestrix::cli {

// `"ModelName": ..., "Depth": ..., ..., "valid": ..., "corrected": ...,
// "messages": [...]` without the braces.
inline std::string ResultRowMembers(const analysis::ResultRow& row) {
    std::string out = "\"ModelName\": " + JsonString(row.model);
    for (std::size_t i = 0; i < analysis::kRowResultCount; ++i)
        out += ", " + JsonString(Info(analysis::kRowResults[i]).key) + ": " +
               JsonNumber(row.values[i]);
    out += ", \"valid\": " + JsonBool(row.valid) + ", \"corrected\": " + JsonBool(row.corrected) +
           ", \"messages\": [";
    for (std::size_t i = 0; i < row.messages.size(); ++i)
        out += (i ? ", " : "") + JsonString(row.messages[i]);
    return out + "]";
}

} // namespace kestrix::cli
