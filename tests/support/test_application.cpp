#include "tests/support/test_application.h"

#include "common/widgets/client_locale.h"
#include "common/widgets/font_aliases.h"

#include <QApplication>

// Made once. An existing QApplication is reused as is; otherwise font aliases are set before
// making one and the client locale after. argc and argv are static because QApplication keeps
// referring to them.
QApplication &testApplication()
{
    static int argc = 1;
    static char name[] = "quillo-test";
    static char *argv[] = {name, nullptr};
    static QApplication *application = [] {
        // A test program that made the client's own application uses it.
        if (auto *running = qobject_cast<QApplication *>(QCoreApplication::instance())) return running;
        useFontAliases();
        auto *made = new QApplication(argc, argv);
        useClientLocale();
        return made;
    }();
    return *application;
}
