// Entry points of libhygrovex.so for tests only: what the output window shows.
#pragma once

#include "hygrovex/clsHygrovex.h"

#include <cstddef>

extern "C" {
// The output window's rows as "caption<TAB>value" lines, top to bottom, or an
// empty text when the window does not exist: copied into out (at most size
// bytes with the closing NUL; nothing when out is null). Returns the length
// of the whole text, so a caller can ask for it first.
HYGROVEX_EXPORT std::size_t HygrovexOutputWindowRows(char* out, std::size_t size);
// The output window itself (a QWidget*), or null when it does not exist.
HYGROVEX_EXPORT void* HygrovexOutputWindowWidget();
}
