#pragma once

#include "text/gbk_text.h"

namespace trialdesk {

// A text cut out of an HTML attribute as the page's reader sees it: the
// character references that an attribute value escapes its own syntax with
// ("&amp;", "&lt;", "&gt;", "&quot;") and every numeric one ("&#39;",
// "&#20445;", "&#x4FDD;", "&#X4fdd;") stand for their character. A numeric
// reference to a character that GBK cannot hold becomes "?", as in a
// decoded page. Anything else stays as it stands: an unknown name, a
// reference without its ";", a number that names no character (zero, a
// surrogate, beyond U+10FFFF). One pass: "&amp;lt;" gives "&lt;".
GbkText decode_char_refs(const GbkText& text);

}  // namespace trialdesk
