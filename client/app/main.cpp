// QuilloClient: the stock-keeping client. Works in its working folder (the
// current folder at start): clientLogin.cfg, the help pages and the updater
// live there.
#include "client/app/application/client_application.h"
#include "client/app/client_options.h"
#include "client/app/module_registrations.h"
#include "client/shell/login/first_start.h"
#include "client/shell/main/main_form.h"
#include "client/shell/modules/file_read_wait_box.h"
#include "client/shell/modules/request_wait_box.h"
#include "common/widgets/client_locale.h"
#include "common/widgets/font_aliases.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[]) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::fputs(clientOptionsUsage().c_str(), stdout);
        return 0;
    }
    const ClientOptions parsed = parseClientOptions(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), clientOptionsUsage().c_str());
        return 2;
    }
    // A write to a socket the server closed fails; it must not end the program.
    std::signal(SIGPIPE, SIG_IGN);

    useFontAliases();
    ClientApplication application(argc, argv);
    useClientLocale();
    registerModuleWindows();
    useRequestWaitBox();
    useFileReadWaitBox();

    MainFormOptions options;
    options.firstPassword = firstStartPassword(std::getenv("QUILLO_ADMIN_PASSWORD"));
    options.server = parsed.server;
    TMainForm form(options);
    form.show();
    return application.exec();
}
