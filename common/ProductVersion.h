// The release number of Kestrix, one place for every program that states it:
// the splash and About box, `kestrix --version` and `kestrix-cli --version`.
// The build's project version (CMakeLists.txt) is the same three numbers.
#pragma once

namespace kestrix {

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 2;
inline constexpr int kVersionRevision = 3;
} // namespace kestrix
