#pragma once

#include <cstdint>

#include "text/gbk_text.h"

namespace trialdesk {

// The GBK text primitives. Positions are 1-based byte positions, -1 when a
// search finds nothing. Blanks are the ASCII space and the full-width space
// (the pair 0xA1 0xA1); tab, CR and LF are no blanks.

// First occurrence of `sub` at or after `start` (a start below 1 counts as
// 1). With `ignore_case`, ASCII letters match in either case.
TextPos find_text(const GbkText& text, const GbkText& sub, TextPos start = 1,
                  bool ignore_case = false);

// `length` bytes from `start` on, cut short at the end; empty when `start`
// lies outside the text or `length` is below 1.
GbkText mid_text(const GbkText& text, TextPos start, TextPos length);

GbkText trim_spaces(const GbkText& text);
GbkText remove_spaces(const GbkText& text);

// Every occurrence of `sub`, left to right, resuming after each one replaced.
GbkText replace_text(const GbkText& text, const GbkText& sub, const GbkText& replacement = {},
                     bool case_sensitive = true);

// The leading integer of a text: full-width characters read as their ASCII
// counterparts, leading white space skipped, one sign, then digits. A text
// without such digits gives 0; values beyond 32 bits saturate.
std::int32_t text_to_int(const GbkText& text);

// The bytes up to, not including, the first zero byte.
GbkText bytes_to_text(const ByteBuffer& bytes);

// Pieces between separators: an empty piece between two adjacent ones and
// before a leading one, none after a trailing one, none for the empty text.
TextList split_text(const GbkText& text, const GbkText& separator);

}  // namespace trialdesk
