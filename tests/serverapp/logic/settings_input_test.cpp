/*
 * Checks the settings dialog's text handling and the command-line parser. applySettingsTexts
 * parses the dialog texts into EditableSettings. It either stores every field or stops at the
 * first bad one, reports it with a message and leaves the settings as they were. settingsTexts
 * turns stored values back into texts. parseServerOptions reads the argument list and an optional
 * environment value for the admin password.
 */
#include "server/app/logic/command_line.h"
#include "server/app/logic/server_settings_input.h"

#include <gtest/gtest.h>

namespace {

// Every case starts from these settings, so a refusal shows up as no change at all.
EditableSettings stored() { return {ServerSetup{8001, true, 25, 6}, "舊公司"}; }

// The second field is always false, so a good apply shows it replacing the stored true.
ServerSettingsTexts texts(std::string port, std::string maxCount, std::string maxClient = "6",
                          std::string company = "新公司") {
    return {std::move(port), false, std::move(maxCount), std::move(maxClient), std::move(company)};
}

}  // namespace

TEST(ServerSettingsInput, GoodTextsAreStored) {
    EditableSettings settings = stored();
    // Spaces around the port are accepted and dropped: " 9000 " is stored as 9000 and shown back
    // as "9000".
    const ServerSettingsProblem problem = applySettingsTexts(texts(" 9000 ", "50", "12", "倉存有限公司"), settings);
    EXPECT_EQ(problem.field, ServerSettingsField::none);
    EXPECT_EQ(settings.setup, (ServerSetup{9000, false, 50, 12}));
    EXPECT_EQ(settings.companyName, "倉存有限公司");
    // The dialog shows what it stores.
    const ServerSettingsTexts shown = settingsTexts(settings);
    EXPECT_EQ(shown.port, "9000");
    EXPECT_EQ(shown.maxCount, "50");
    EXPECT_EQ(shown.maxClient, "12");
}

TEST(ServerSettingsInput, BadTextsAreRefusedAndNothingChanges) {
    struct Case {
        ServerSettingsTexts input;
        ServerSettingsField field;
    };
    // The cases mark the limits. For the port, 0, 65536, a negative, a non-number, an empty text
    // or an overflowing one are refused. maxCount must be a whole number above 0. A maxClient of 0
    // or 257 is refused.
    const Case cases[] = {
        {texts("0", "25"), ServerSettingsField::port},
        {texts("65536", "25"), ServerSettingsField::port},
        {texts("-1", "25"), ServerSettingsField::port},
        {texts("80a", "25"), ServerSettingsField::port},
        {texts("", "25"), ServerSettingsField::port},
        {texts("99999999999", "25"), ServerSettingsField::port},
        {texts("8001", "0"), ServerSettingsField::maxCount},
        {texts("8001", "-5"), ServerSettingsField::maxCount},
        {texts("8001", "2.5"), ServerSettingsField::maxCount},
        {texts("8001", "25", "0"), ServerSettingsField::maxClient},
        {texts("8001", "25", "257"), ServerSettingsField::maxClient},
        // Not in Big5: the Login reply could not carry it.
        {texts("8001", "25", "6", "公司😀"), ServerSettingsField::companyName},
        // The first problem in the dialog's order is the one reported.
        {texts("x", "0", "0"), ServerSettingsField::port},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input.port + " / " + c.input.maxCount + " / " + c.input.maxClient);
        // Each case starts from fresh settings and must leave them unchanged, with a non-empty
        // message.
        EditableSettings settings = stored();
        const ServerSettingsProblem problem = applySettingsTexts(c.input, settings);
        EXPECT_EQ(problem.field, c.field);
        EXPECT_FALSE(problem.message.empty());
        EXPECT_EQ(settings.setup, stored().setup);
        EXPECT_EQ(settings.companyName, stored().companyName);
    }
}

// Errors include a password with small letters, an empty one, or one longer than 32 characters (32
// P are taken, 33 refused). A long non-ASCII environment value, a switch without its value, a port
// of 65536 or 80x, and an unknown switch are errors too.
TEST(ServerCommandLine, OptionsEnvironmentAndMistakes) {
    struct Case {
        std::vector<std::string> arguments;
        const char *environment;
        std::optional<int> port;
        std::string password;
        bool error;
    };
    // With neither switch nor environment value the admin password is KTRVO. An environment value
    // replaces it, and --admin-password overrides both. --port 0 stays 0, and no --port leaves the
    // port unset.
    const Case cases[] = {
        {{}, nullptr, std::nullopt, "KTRVO", false},
        {{"--port", "9100"}, nullptr, 9100, "KTRVO", false},
        {{"--port", "0"}, nullptr, 0, "KTRVO", false},
        {{}, "FROMENV", std::nullopt, "FROMENV", false},
        {{"--admin-password", "S3CRET", "--port", "8002"}, "FROMENV", 8002, "S3CRET", false},
        // The login box types capitals: a password with small letters could never be typed.
        {{}, "fromEnv", std::nullopt, "", true},
        {{"--admin-password", "s3cret"}, nullptr, std::nullopt, "", true},
        {{"--port"}, nullptr, std::nullopt, "KTRVO", true},
        {{"--port", "65536"}, nullptr, std::nullopt, "KTRVO", true},
        {{"--port", "80x"}, nullptr, std::nullopt, "KTRVO", true},
        {{"--admin-password"}, nullptr, std::nullopt, "KTRVO", true},
        {{"--admin-password", ""}, nullptr, std::nullopt, "KTRVO", true},
        {{}, "", std::nullopt, "", true},
        {{"--verbose"}, nullptr, std::nullopt, "KTRVO", true},
        {{"--admin-password", std::string(32, 'P')}, nullptr, std::nullopt, std::string(32, 'P'), false},
        {{"--admin-password", std::string(33, 'P')}, nullptr, std::nullopt, "", true},
        {{}, "密密密密密密密密密密密密密密密密密密密密密密密密密密密密密密密密密", std::nullopt, "", true},
    };
    for (const Case &c : cases) {
        std::string trace;
        for (const auto &argument : c.arguments) trace += argument + " ";
        SCOPED_TRACE(trace);
        const ParsedOptions parsed = parseServerOptions(c.arguments, c.environment);
        EXPECT_EQ(!parsed.error.empty(), c.error);
        // On an error the parsed options are not checked, so the port and password in those rows
        // are ignored.
        if (c.error) continue;
        EXPECT_EQ(parsed.options.port, c.port);
        EXPECT_EQ(parsed.options.adminPassword, c.password);
    }
}
