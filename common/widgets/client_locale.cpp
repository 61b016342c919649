/*
 * Switches the default locale to zh_TW only when the system reports C.
 */
#include "common/widgets/client_locale.h"

#include <QLocale>

void useClientLocale() {
    if (QLocale::system().language() == QLocale::C) QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::Taiwan));
}
