#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trialdesk {

// The code points of well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF); nothing when the bytes are not such UTF-8.
std::optional<std::u32string> utf8_code_points(std::string_view utf8);

// Unicode's White_Space characters (blanks of every width, line breaks,
// U+3000 among them) and the control characters (U+0000 to U+001F, U+007F
// to U+009F): what a spreadsheet or a text box may trim or refuse.
bool is_blank_or_control(char32_t c);

}  // namespace trialdesk
