// url_host, url_port, url_path and url_encode on any text: a host in lower
// case without "/" (as characters: the bytes of a pair stay as they are), a
// path that starts with "/", and percent-encoding that
// gives printable ASCII and decodes to the bytes it was given.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "gbk_reference.h"
#include "http/http_request.h"
#include "text/url_encode.h"

using namespace trialdesk;
using fuzzing::check;

namespace {

int hex(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }  // capitals only: checked before

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzInput input(data, size);
    const bool keep_safe = input.flag();
    const GbkText url(input.rest());

    const GbkText host = url_host(url);
    const GbkText host_and_port = url_host(url, true);
    // Where a character starts: no capital, no "/"; the second byte of a
    // pair may be any byte.
    const std::string_view h = host_and_port.view();
    const std::vector<bool> starts = fuzzing::match_starts(h);
    for (std::size_t i = 0; i < h.size(); ++i) check(!starts[i] || (!(h[i] >= 'A' && h[i] <= 'Z') && h[i] != '/'));
    check(h.starts_with(host.view()));
    check(fuzzing::find_reference(host.view(), ":", 0, false) == std::string_view::npos);
    (void)url_port(url);
    check(url_path(url).view().starts_with("/"));

    const GbkText encoded = url_encode(url, keep_safe, false);
    std::string decoded;
    const std::string_view e = encoded.view();
    for (std::size_t i = 0; i < e.size(); ++i) {
        check(e[i] > 0x20 && e[i] < 0x7F);
        if (e[i] != '%') {
            decoded.push_back(e[i]);
            continue;
        }
        check(i + 2 < e.size());
        for (char digit : e.substr(i + 1, 2)) check((digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F'));
        decoded.push_back(static_cast<char>(hex(e[i + 1]) * 16 + hex(e[i + 2])));
        i += 2;
    }
    check(decoded == url.bytes());
    return 0;
}
