#include "client/shell/login/first_start.h"

#include <algorithm>
#include <cctype>

namespace {

// The password a new server gives its administrator unless told otherwise.
constexpr const char *defaultFirstPassword = "KTRVO";

}  // namespace

std::string firstStartPassword(const char *environmentValue) {
    std::string password = environmentValue && *environmentValue ? environmentValue : defaultFirstPassword;
    std::transform(password.begin(), password.end(), password.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return password;
}
