#pragma once
// The server settings as the operator types them, checked before anything
// is stored: a port the system can bind, a page size of at least one row, a
// worker count the machine can carry, and a company name the clients can
// receive (it travels as Big5 text).
#include "common/records/settings_records.h"

#include <string>

// The settings the operator edits.
struct EditableSettings {
    ServerSetup setup;
    std::string companyName;
};

struct ServerSettingsTexts {
    std::string port;
    bool autoStart = true;
    std::string maxCount;
    std::string maxClient;
    std::string companyName;
};

enum class ServerSettingsField { none, port, maxCount, maxClient, companyName };

struct ServerSettingsProblem {
    ServerSettingsField field = ServerSettingsField::none;
    std::string message;  // for the message box; empty when all is well
};

inline constexpr int largestMaxClient = 256;

ServerSettingsTexts settingsTexts(const EditableSettings &settings);

// Checks the texts in the order of the dialog and, when all are good, puts
// them into `settings`. On a problem `settings` is unchanged.
ServerSettingsProblem applySettingsTexts(const ServerSettingsTexts &texts, EditableSettings &settings);
