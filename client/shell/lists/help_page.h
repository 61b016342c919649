#pragma once
// Help pages of the client windows live in the working folder.
#include <string>

// Opens "<working folder>/<relativePath>" with the desktop's viewer when the
// file exists; does nothing otherwise. True when it was handed over.
bool openHelpPage(const std::string &relativePath);
