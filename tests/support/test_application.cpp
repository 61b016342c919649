#include "tests/support/test_application.h"

#include "common/widgets/font_aliases.h"

#include <QApplication>

QApplication &testApplication()
{
    static int argc = 1;
    static char name[] = "quillo-test";
    static char *argv[] = {name, nullptr};
    static QApplication *application = [] {
        useFontAliases();
        return new QApplication(argc, argv);
    }();
    return *application;
}
