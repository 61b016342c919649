#pragma once
// What the login dialog offers when clientLogin.cfg does not exist yet: the
// first administrator of a new server. The password is a setting: the
// environment variable QUILLO_ADMIN_PASSWORD, which gives the server its
// first password as well, or else the server's default. It is offered in
// upper case, as the password box types.
#include <string>

constexpr const char *firstStartLoginId = "ADMIN";

// `environmentValue`: the value of QUILLO_ADMIN_PASSWORD, null when unset.
std::string firstStartPassword(const char *environmentValue);
