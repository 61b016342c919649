// The one place that turns a failed request into a message.
#include "client/shell/modules/request_guard.h"
#include "client/shell/session/session_errors.h"
#include "tests/support/modal_script.h"
#include "tests/support/test_application.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The texts of the labels of the next modal window, which is then closed.
QString nextMessage(const std::function<void()> &open) {
    QString text;
    ModalScript script({[&](QWidget *modal) {
                            for (QLabel *label : modal->findChildren<QLabel *>()) text += label->text();
                        },
                        ModalScript::pressKey(Qt::Key_Escape)});
    open();
    EXPECT_TRUE(script.ran());
    return text;
}

TEST(RequestGuard, LostConnectionAndUnsendableTextBecomeMessages) {
    testApplication();
    QString shown = nextMessage([] { EXPECT_FALSE(runRequests(nullptr, [] { throw ConnectionLost("gone"); })); });
    EXPECT_TRUE(shown.contains("無法連線, 請從新連線.")) << shown.toStdString();

    shown = nextMessage([] { EXPECT_FALSE(runRequests(nullptr, [] { throw UnsendableText("名稱"); })); });
    EXPECT_TRUE(shown.contains("名稱")) << shown.toStdString();

    bool ran = false;
    EXPECT_TRUE(runRequests(nullptr, [&] { ran = true; }));
    EXPECT_TRUE(ran);
}

}  // namespace
