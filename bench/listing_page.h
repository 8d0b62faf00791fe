#pragma once

#include <cstddef>
#include <string>

namespace trialdesk::bench {

enum class PageEncoding { utf8, gbk };

// A trial listing page as the list host sends it: a few hundred
// <dd class="item">...</dd> entries, each followed by a long Chinese
// description, padded to exactly `size` bytes in the chosen encoding.
// The same seed always gives the same page.
std::string listing_page(std::size_t size, PageEncoding encoding);

// A single run of one two-byte GBK character, `size` bytes long, for
// searches whose candidates all fall between the two bytes of a character.
std::string repeated_character(std::size_t size, char lead, char trail);

}  // namespace trialdesk::bench
