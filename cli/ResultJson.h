// The JSON members of one comparison or sweep row: the model, the design-case
// fields at full precision (null when the run gave no result), the run's
// flags and messages.
#pragma once

#include "analysis/ResultFields.h"

#include "common/JsonWriter.h"

#include <cstddef>

namespace kestrix::cli {

// `"ModelName": ..., "Depth": ..., ..., "valid": ..., "corrected": ...,
// "messages": [...]` into the object open in w.
inline void WriteResultRowMembers(common::JsonWriter& w, const analysis::ResultRow& row) {
    w.Member("ModelName", row.model);
    for (std::size_t i = 0; i < analysis::kRowResultCount; ++i)
        w.Member(Info(analysis::kRowResults[i]).key, row.values[i]);
    w.Member("valid", row.valid).Member("corrected", row.corrected);
    w.Key("messages").BeginArray();
    for (const std::string& message : row.messages)
        w.Value(message);
    w.EndArray();
}

} // namespace kestrix::cli
