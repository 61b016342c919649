// The client's application object: what reaches its event loop.
#include "client/app/application/client_application.h"
#include "tests/support/modal_script.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace {

// The first click throws a filesystem_error out of the slot. The test then expects a message box
// whose label, found by Qt's internal object name qt_msgbox_label, carries the error text, and
// Escape closes it. A second click must still reach the handler.
TEST(ClientApplication, AnExceptionEscapingAHandlerIsShownAndTheProgramGoesOn) {
    QPushButton button("列印");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] {
        // Only the first click throws, so a count of 2 proves the event loop kept delivering
        // clicks after the exception.
        if (++clicks == 1)
            throw std::filesystem::filesystem_error("temp folder missing", std::make_error_code(std::errc::no_such_file_or_directory));
    });
    button.show();
    QString shown;
    // The script reads the label before pressing Escape; once the box closes, its label is gone.
    ModalScript box({[&](QWidget *modal) {
                         if (auto *text = modal->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                             shown = text->text();
                         ModalScript::pressKey(Qt::Key_Escape)(modal);
                     }});
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(box.ran());
    EXPECT_TRUE(shown.contains("temp folder missing")) << shown.toStdString();

    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2) << "the window still answers";
}

// Passes only when the application object built in main makes Qt's own strings, here the platform
// theme's Cancel, come out in Chinese.
TEST(ClientApplication, QtsOwnTextsAreInChinese) {
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "取消");
}

}  // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests at build time happens without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Constructed before RUN_ALL_TESTS so every widget test runs inside this application object
    // and its handling of events.
    ClientApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
