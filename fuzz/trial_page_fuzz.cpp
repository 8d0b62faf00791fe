// What the detail panel and the apply run cut out of a trial page, a
// statistics answer and an apply answer, on any bytes: the panel's texts
// keep their fixed parts, the guarantee holds no blank, a cache key holds
// no double quote and is exactly the text up to the next one.
#include <cstdlib>

#include "gbk_reference.h"
#include "service/auto_apply.h"
#include "service/item_detail.h"
#include "text/code_page.h"
#include "text/text_ops.h"

using namespace trialdesk;
using fuzzing::check;

namespace {

// A double quote standing as a character: inside a pair the byte 0x22 is
// no quote.
bool holds_quote(const GbkText& text) {
    return fuzzing::find_reference(text.view(), "\"", 0, false) != std::string_view::npos;
}

bool ends_with(const GbkText& text, const char8_t* suffix) { return text.view().ends_with(gbk(suffix).view()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteBuffer body(data, data + size);
    const GbkText raw = bytes_to_text(body);  // as statistics, cache-key pages and answers are read
    const GbkText page = utf8_to_gbk(raw.view());  // as the panel reads a trial page

    for (ItemKind kind : {ItemKind::platinum, ItemKind::brand, ItemKind::detail}) {
        const ItemPageTexts texts = item_page_texts(page, kind);
        check(ends_with(texts.copies, u8"份"));
        check(ends_with(texts.advance, u8"元"));
        check(ends_with(texts.guarantee, u8"元"));
        check(remove_spaces(texts.guarantee) == texts.guarantee);
        check(texts.shipping == gbk(u8"免邮") || texts.shipping == gbk(u8"收邮"));
        check(!holds_quote(texts.picture_url));
    }
    const GbkText status = application_status(raw);
    check(status.view().starts_with(gbk(u8"共").view()) && ends_with(status, u8"份"));
    (void)item_kind(raw);

    const GbkText key = cache_key(raw);
    check(!holds_quote(key));
    const std::string_view marker = "id='cache_key' value=\"";
    const std::size_t at = fuzzing::find_reference(raw.view(), marker, 0, false);
    if (at != std::string_view::npos) {
        const std::size_t end = fuzzing::find_reference(raw.view(), "\"", at + marker.size(), false);
        if (end != std::string_view::npos) check(key.view() == raw.view().substr(at + marker.size(), end - at - marker.size()));
    }
    check(apply_accepted(raw) == (fuzzing::find_reference(raw.view(), "success\":true", 0, false) != std::string_view::npos));
    return 0;
}
