#pragma once

#include <cstdint>

#include "text/gbk_text.h"

namespace trialdesk {

// The bytes between the first `open` at or after `start` and the next
// `close` after it; empty when either is missing. In both markers "#引号"
// stands for a double quote, so that markers holding one read easily.
GbkText extract_between(const GbkText& text, const GbkText& open, const GbkText& close,
                        TextPos start = 1, bool ignore_case = false);

struct ExtractAllOptions {
    bool case_sensitive = false;   // markers match ASCII letters in either case unless set
    std::int32_t max_len = 0;      // skip contents longer than this; 0 means no limit
    GbkText prefix;                // put in front of every content
    GbkText suffix;                // put behind every content
    bool keep_open = false;        // the open marker, as given, in front of the entry
    bool keep_close = false;       // the close marker, as given, behind the entry
    TextPos start = 1;
};

// Every stretch between `open` and the next `close`, trimmed of blanks, into
// `results` (replaced in full); gives their number. The first blank content
// ends the collection. The search resumes at the close marker itself, so a
// marker that is both open and close collects every stretch between two.
std::int32_t extract_all_between(const GbkText& text, const GbkText& open, const GbkText& close,
                                 TextList& results, const ExtractAllOptions& options = {});

}  // namespace trialdesk
