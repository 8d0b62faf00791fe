#pragma once

#include "text/gbk_text.h"

namespace trialdesk {

// Percent-encodes a text byte by byte: "%" and two capital hex digits. With
// `keep_safe`, letters, digits, "-" and "." stand as they are; nothing else
// does (not "/", "_", "~", nor a space). With `to_utf8` the UTF-8 form of
// the text is encoded instead of its GBK bytes.
GbkText url_encode(const GbkText& text, bool keep_safe = false, bool to_utf8 = false);

}  // namespace trialdesk
