// JSON text pieces for kestrix-cli's output, from the shared helpers.
#pragma once

#include "common/Json.h"

namespace kestrix::cli {

using common::JsonBool;
using common::JsonNumber;
using common::JsonString;

} // namespace kestrix::cli
