#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trialdesk::demo {

// The demo service's members. Names are UTF-8, as the sign-in form sends
// them; passwords are compared as the GBK bytes a member types.
struct Account {
    int id;
    std::string name;
    std::string password;  // UTF-8 here; GBK on the wire
};

const std::vector<Account>& demo_accounts();

// Decodes an application/x-www-form-urlencoded body as form parsers do:
// fields split at "&", name and value at the first "=", "+" read as a blank,
// %XX as the byte it names (a "%" without two hex digits stays as it is).
std::map<std::string, std::string> decode_form(std::string_view body);

enum class SignIn { accepted, wrong_password, unknown_account };

// Checks a sign-in: `name` as decoded UTF-8, `password` as decoded GBK bytes.
SignIn check_sign_in(const std::string& name, const std::string& password, const Account** account);

}  // namespace trialdesk::demo
