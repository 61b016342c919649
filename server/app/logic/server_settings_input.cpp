/*
 * Converts the stored settings into the dialog's texts and back, checking each typed text before
 * anything in the settings changes.
 */
#include "server/app/logic/server_settings_input.h"

#include "common/core/big5.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// Trims only spaces and tabs; an all-blank text gives an empty view.
std::string_view trimmedView(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A decimal whole number within [low, high]; surrounding blanks allowed.
std::optional<int> wholeNumber(std::string_view text, int low, int high) {
    const std::string_view digits = trimmedView(text);
    if (digits.empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars also fails on a value too large for int, so "99999999999" is refused rather than
    // wrapped. "8 0" leaves text unread and is refused too.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

ServerSettingsTexts settingsTexts(const EditableSettings &settings) {
    const ServerSetup &setup = settings.setup;
    return {std::to_string(setup.port), setup.autoStart, std::to_string(setup.maxCount),
            std::to_string(setup.maxClient), settings.companyName};
}

ServerSettingsProblem applySettingsTexts(const ServerSettingsTexts &texts, EditableSettings &settings) {
    // Ports start at 1 here, where the command line also accepts 0. Example: " 080" trims to "080"
    // and gives 80.
    const auto port = wholeNumber(texts.port, 1, 65535);
    if (!port) return {ServerSettingsField::port, "伺服器Port 必須是 1 至 65535 的整數."};
    const auto maxCount = wholeNumber(texts.maxCount, 1, std::numeric_limits<int>::max());
    if (!maxCount) return {ServerSettingsField::maxCount, "每次列表傳送數量必須是大過 0 的整數."};
    const auto maxClient = wholeNumber(texts.maxClient, 1, largestMaxClient);
    if (!maxClient)
        return {ServerSettingsField::maxClient,
                "同時連線數目必須是 1 至 " + std::to_string(largestMaxClient) + " 的整數."};
    // Every Login reply carries the name; one the clients cannot receive
    // would break every login.
    std::string big5;
    // The converted text is thrown away: only whether the conversion succeeds matters, and the
    // UTF-8 name is what gets stored.
    if (!tryUtf8ToBig5(texts.companyName, big5))
        return {ServerSettingsField::companyName, "公司名稱有不能使用的字."};
    // The assignments come only after the last check; moving any of them earlier would leave the
    // settings half changed when a later field fails.
    settings.setup.port = *port;
    settings.setup.autoStart = texts.autoStart;
    settings.setup.maxCount = *maxCount;
    settings.setup.maxClient = *maxClient;
    settings.companyName = texts.companyName;
    return {};
}
