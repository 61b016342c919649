/*
 * Checks that Qt's font matching resolves each Ming-style face name, whether spelled in Chinese or
 * Latin, to an installed UMing or CJK family.
 */
#include "tests/support/test_application.h"

#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

TEST(FontAliases, MingStyleFacesDrawWithAnInstalledCjkFont)
{
    testApplication();
    for (const char *face : {"細明體", "新細明體", "MingLiU", "PMingLiU"}) {
        const QString family = QFontInfo(QFont(QString::fromUtf8(face), 12)).family();
        EXPECT_TRUE(family.contains("UMing") || family.contains("CJK")) << face << " -> " << family.toStdString();
    }
}
