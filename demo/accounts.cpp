/*
 * Holds the demo sign-in data and its form handling: decode_form splits a urlencoded body into
 * fields through percent_decode, and check_sign_in matches the decoded name and password against
 * the fixed list from demo_accounts.
 */
#include "demo/accounts.h"

#include "text/code_page.h"

namespace trialdesk::demo {

namespace {

// The value of one hex digit in either case, or -1, which percent_decode takes as no escape.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
                   hex_value(text[i + 2]) >= 0) {
            // Two hex digits give one byte, e.g. "%4A" gives 4*16+10 = 74; i then skips both
            // digits.
            out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

const std::vector<Account>& demo_accounts() {
    // A function-local static, built once on first call; check_sign_in hands out pointers into it,
    // which stay valid for the rest of the program.
    static const std::vector<Account> accounts = {
        {1, "demo", "demo123"},
        {2, "张三", "zhang-3.san"},
        {3, "tester", "a&b+c%d=e 试用"},
    };
    return accounts;
}

std::map<std::string, std::string> decode_form(std::string_view body) {
    std::map<std::string, std::string> fields;
    while (!body.empty()) {
        const std::size_t amp = body.find('&');
        const std::string_view field = body.substr(0, amp);
        const std::size_t eq = field.find('=');
        // A repeated name keeps its last value; a field without "=" gets an empty value.
        fields[percent_decode(field.substr(0, eq))] =
            eq == std::string_view::npos ? std::string() : percent_decode(field.substr(eq + 1));
        if (amp == std::string_view::npos) break;
        body.remove_prefix(amp + 1);
    }
    return fields;
}

SignIn check_sign_in(const std::string& name, const std::string& password, const Account** account) {
    for (const Account& candidate : demo_accounts()) {
        if (candidate.name != name) continue;
        // The first account with this name decides: a wrong password ends the search rather than
        // trying further accounts.
        if (utf8_to_gbk(candidate.password).bytes() != password) return SignIn::wrong_password;
        if (account) *account = &candidate;
        return SignIn::accepted;
    }
    return SignIn::unknown_account;
}

}  // namespace trialdesk::demo
