#pragma once
// Small UTF-8 checks for names: file names and saved names are UTF-8, and their lengths
// count characters, not bytes.
#include <cstddef>
#include <string_view>

namespace lb::utf8 {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValid(std::string_view s);
// Number of code points of a valid string.
std::size_t CodePointCount(std::string_view s);
// True when the valid string holds a C0 or C1 control character or DEL.
bool HasControlCharacter(std::string_view s);

} // namespace lb::utf8
