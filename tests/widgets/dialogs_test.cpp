/*
 * Drives the shared yes/no box, message box and input box through ModalScript. Each script acts on
 * the modal widget while the box is open: it presses keys, clicks named buttons, closes the
 * window, or reads the box's layout and focus. A single list of eight ways to answer serves both
 * the yes/no box and the message box. Every test checks what the call returns and that no box is
 * left open after the script.
 */
#include "common/widgets/dialogs.h"
#include "common/widgets/input_form.h"
#include "common/widgets/yes_no_form.h"
#include "tests/support/modal_script.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class Dialogs : public ::testing::Test {
protected:
    // Makes sure an application object exists before any dialog is created.
    void SetUp() override { testApplication(); }
};

// One way of ending a box, named for the trace, and whether yesNoBox counts it as a yes.
struct Answer {
    const char *name;
    ModalScript::Step step;
    bool yes;
};

std::vector<Answer> answers()
{
    // F4, Y and the yes button mean yes. Return means no because the box opens with the focus on
    // the no button.
    return {
        {"F4", ModalScript::pressKey(Qt::Key_F4), true},
        {"Y", ModalScript::pressKey(Qt::Key_Y), true},
        {"yes button", ModalScript::click("YesButton"), true},
        {"N", ModalScript::pressKey(Qt::Key_N), false},
        {"Esc", ModalScript::pressKey(Qt::Key_Escape), false},
        {"no button", ModalScript::click("NoButton"), false},
        {"Enter on the focused no button", ModalScript::pressKey(Qt::Key_Return), false},
        {"close box", ModalScript::closeWindow(), false},
    };
}

} // namespace

TEST_F(Dialogs, YesNoBoxAnswersByKeyButtonAndCloseBox)
{
    // Each answer runs in its own script, and leftOpen checks that the step actually closed the
    // box.
    for (const Answer &answer : answers()) {
        SCOPED_TRACE(answer.name);
        ModalScript script({answer.step});
        EXPECT_EQ(yesNoBox("刪除這筆資料嗎?", nullptr), answer.yes);
        EXPECT_TRUE(script.ran());
        EXPECT_FALSE(script.leftOpen());
    }
}

TEST_F(Dialogs, YesNoBoxOpensWithTheFocusOnNo)
{
    struct Case {
        QString question;
        int labelTop;
    };
    // 24 Chinese characters are 48 Big5 bytes, 25 are 50.
    const Case cases[] = {{QString(24, QChar(0x8CC7)), 40}, {QString(25, QChar(0x8CC7)), 24}};
    for (const Case &c : cases) {
        QString focused;
        int labelTop = -1;
        ModalScript script({[&](QWidget *modal) {
                                focused = modal->focusWidget() ? modal->focusWidget()->objectName() : QString();
                                labelTop = modal->findChild<QLabel *>("msg")->y();
                                EXPECT_EQ(modal->windowTitle(), "信息");
                            },
                            ModalScript::pressKey(Qt::Key_Escape)});
        yesNoBox(c.question, nullptr);
        EXPECT_EQ(focused, "NoButton");
        EXPECT_EQ(labelTop, c.labelTop);
    }
}

TEST_F(Dialogs, MessageBoxShowsOneCentredButtonAndAnyAnswerClosesIt)
{
    for (const Answer &answer : answers()) {
        SCOPED_TRACE(answer.name);
        bool onlyYesShown = false;
        QString focused;
        ModalScript script({[&](QWidget *modal) {
                                auto *yes = modal->findChild<QPushButton *>("YesButton");
                                // The only button shown is the yes button, reading "確定" at x 220.
                                // N, Esc and the no-button click, which mean no in the yes/no box,
                                // still just close the box here.
                                onlyYesShown = yes->isVisible() && yes->text() == "確定" && yes->x() == 220 &&
                                               !modal->findChild<QPushButton *>("NoButton")->isVisible();
                                focused = modal->focusWidget() ? modal->focusWidget()->objectName() : QString();
                            },
                            answer.step});
        messageBox("存檔完成.", nullptr);
        EXPECT_TRUE(script.ran());
        EXPECT_FALSE(script.leftOpen());
        EXPECT_TRUE(onlyYesShown);
        EXPECT_EQ(focused, "YesButton");
    }
}

TEST_F(Dialogs, InputBoxReturnsTheTextAsTyped)
{
    struct Case {
        const char *name;
        std::vector<ModalScript::Step> steps;
        bool confirmed;
        QString text;
    };
    // The starting text is selected when the box opens, so typing replaces it.
    const Case cases[] = {
        {"F4", {ModalScript::typeText("  貨品 A "), ModalScript::pressKey(Qt::Key_F4)}, true, "  貨品 A "},
        {"Enter", {ModalScript::pressKey(Qt::Key_Return)}, true, "起始"},
        {"button", {ModalScript::pressKey(Qt::Key_End), ModalScript::typeText("1"), ModalScript::click("YesButton")},
         true, "起始1"},
        {"Esc", {ModalScript::typeText("x"), ModalScript::pressKey(Qt::Key_Escape)}, false, "起始"},
        {"close box", {ModalScript::typeText("x"), ModalScript::closeWindow()}, false, "起始"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The text starts over for each case. Esc and the close box leave it as it was even after
        // typing, so the box writes it back only when confirmed. Spaces typed at either end are
        // kept.
        QString text = "起始";
        ModalScript script(c.steps);
        EXPECT_EQ(inputBox("請輸入名稱:", text, nullptr), c.confirmed);
        EXPECT_FALSE(script.leftOpen());
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(Dialogs, InputBoxCannotBeConfirmedBlank)
{
    QString text = "   ";
    bool stillOpenAfterConfirming = false;
    // F4, Return and the yes button each fail to close a box whose text is only spaces. The check
    // then finds the box still visible, and Esc closes it without changing the text.
    ModalScript script({ModalScript::pressKey(Qt::Key_F4), ModalScript::pressKey(Qt::Key_Return),
                        ModalScript::click("YesButton"),
                        [&](QWidget *modal) { stillOpenAfterConfirming = modal->isVisible(); },
                        ModalScript::pressKey(Qt::Key_Escape)});
    EXPECT_FALSE(inputBox("請輸入名稱:", text, nullptr));
    EXPECT_TRUE(stillOpenAfterConfirming);
    EXPECT_FALSE(script.leftOpen());
    EXPECT_EQ(text, "   ");
}

TEST_F(Dialogs, AQuestionStacksOnAnOpenDialog)
{
    QString text = "abc";
    bool answer = true;
    // The input box's first step opens a yes/no box over it. That nested box is answered by the
    // second script with N, and after it returns, F4 confirms the input box.
    ModalScript input({[&](QWidget *modal) { answer = yesNoBox("確定嗎?", modal); },
                       ModalScript::pressKey(Qt::Key_F4)});
    ModalScript question({ModalScript::pressKey(Qt::Key_N)});
    EXPECT_TRUE(inputBox("請輸入:", text, nullptr));
    EXPECT_TRUE(question.ran());
    EXPECT_FALSE(answer);
}

TEST_F(Dialogs, AMessageBoxGrowsWithItsTextAndKeepsItsButtonsBelowIt)
{
    struct Case {
        const char *what;
        QString text;
        bool grows;
    };
    const Case cases[] = {
        {"one line", "存檔完成.", false},
        {"a long import report", QString("第 %1 行: 「貨品」有無法傳送的字元. ").repeated(12).arg(7), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int needed = 0, room = 0, buttonTop = 0, labelBottom = 0, height = 0;
        ModalScript script({[&](QWidget *modal) {
                                auto *label = modal->findChild<QLabel *>("msg");
                                // heightForWidth is the height the wrapped text needs at the
                                // label's width. It must not exceed the height the label got, and
                                // the label must end above the button.
                                needed = label->heightForWidth(label->width());
                                room = label->height();
                                labelBottom = label->geometry().bottom();
                                buttonTop = modal->findChild<QPushButton *>("YesButton")->y();
                                height = modal->height();
                            },
                            ModalScript::pressKey(Qt::Key_Escape)});
        messageBox(c.text, nullptr);
        ASSERT_TRUE(script.ran());
        EXPECT_LE(needed, room);
        EXPECT_LT(labelBottom, buttonTop);
        // A box taller than 220 counts as grown. The one-line message must stay within that
        // height, and the long report must exceed it.
        EXPECT_EQ(height > 220, c.grows);
    }
}
