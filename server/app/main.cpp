// QuilloServer: the stock-keeping server. Works in its working folder (the
// current folder at start): the database QuilloNet.qdb, its backups and the
// help pages live there.
#include "common/widgets/font_aliases.h"
#include "common/widgets/qt_translations.h"
#include "server/app/logic/command_line.h"
#include "server/app/windows/server_form.h"
#include "server/app/windows/termination_signals.h"
#include "server/core/server_globals.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::fputs(serverOptionsUsage().c_str(), stdout);
        return 0;
    }
    const ParsedOptions parsed = parseServerOptions(arguments, std::getenv("QUILLO_ADMIN_PASSWORD"));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), serverOptionsUsage().c_str());
        return 2;
    }

    useFontAliases();
    QApplication application(argc, argv);
    // The backup and restore file choosers are Qt's own dialogs.
    loadQtTranslations(application);

    ServerWindowOptions options;
    options.host.portOverride = parsed.options.port;
    options.host.adminPassword = parsed.options.adminPassword;
    options.unattended = QGuiApplication::platformName() == "offscreen";
    options.echoLog = true;

    TServerForm form(serverDatabase, options);
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &form, &TServerForm::requestExit);
    form.showMaximized();
    const int result = application.exec();
    return form.startupFailed() ? 1 : result;
}
