/*
 * Drives the staff message list and message window against the fixture's real server. The tests
 * cover writing to a colleague online, the server setting the sender, cut connections, paging,
 * replies, printing on many papers, an edit during a refresh, delete rights, a removed employee
 * and the colleague picker. A ModalScript is set up before the call that opens a modal window; its
 * steps then act on that window. The results are read back from the grids, the counters and the
 * database.
 */
#include "client/reports/messagelogic/message_texts.h"
#include "client/reports/messages/emp_msg_form.h"
#include "common/protocol/wire_values.h"
#include "common/wire/employee_forms.h"
#include "client/shell/session/request_exchange.h"
#include "client/shell/print/page_renderer.h"
#include "client/shell/print/paper_sizes.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/state/client_state.h"
#include "common/core/date_text.h"
#include "common/records/record_access.h"
#include "tests/client_messages/message_fixture.h"
#include "tests/document_support/relayed_session.h"
#include "tests/print/narrow_papers.h"
#include "tests/print/page_ops.h"
#include "tests/print/paper_choice.h"
#include "tests/tools/tool_runner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

TEST_F(StaffMessages, APrivateMessageReachesItsReceiverOnlyAndCarriesTheSessionsSender) {
    auto amysList = listOf(amy);
    // The staff online, without Amy herself.
    EXPECT_EQ(columnTexts(*amysList, 0).size(), 0);
    StringGridModel &online = amysList->online->grid();
    // A header row plus the two other colleagues; Amy herself is left out of her own online list.
    ASSERT_EQ(online.rows(), 3);
    EXPECT_EQ((QStringList{online.cell(1, 1), online.cell(2, 1)}), (QStringList{"李斌", "張貓"}));

    // A double click on Ben writes to him.
    amysList->online->selectGridRow(1);
    // The script writes the text into the memo of the window that the double click opens, then
    // presses F2 to send it.
    ModalScript write({writeMessage("午飯一起?"), ModalScript::pressKey(Qt::Key_F2)});
    amysList->onlineDblClick();
    ASSERT_TRUE(write.ran());
    ASSERT_EQ(amysList->grid->grid().rows(), 2);
    // Columns 2 to 4 of the new row hold sender, receiver and text.
    EXPECT_EQ(amysList->grid->grid().row(1).mid(2), (QStringList{"陳美", "李斌", "午飯一起?"}));
    EXPECT_EQ(amysList->totalRecord->text(), "總數: 1") << "the counters follow the row shown";
    EXPECT_EQ(amysList->displayRecord->text(), "顯示: 1-1");
    const EmpMsg sent = stored(amysList->rowOid(1));
    EXPECT_EQ(sent.from, amy.oid);
    EXPECT_EQ(sent.to, ben.oid);

    // A request that names Cat as the sender is still Amy's.
    EmpMsg forged;
    forged.from = cat.oid;
    forged.to = ben.oid;
    forged.message = "冒名";
    ClientRequest insert(Insert, "EmpMsg");
    insert.putRecord(packEmpMsg, forged, "信息");
    // The reply's int32 is taken as the new oid; the ASSERT below requires it to be non-negative
    // before it is loaded.
    const std::int32_t forgedOid = exchange(*amy.connection, insert).getInt32();
    ASSERT_GE(forgedOid, 0);
    EXPECT_EQ(stored(forgedOid).from, amy.oid);

    auto bensList = listOf(ben);
    // Ben sees both messages, newest first: the forged one was stored last, so it heads the list.
    EXPECT_EQ(columnTexts(*bensList, 4), (QStringList{"冒名", "午飯一起?"}));
    EXPECT_EQ(columnTexts(*bensList, 2), (QStringList{"陳美", "陳美"}));
    auto catsList = listOf(cat);
    // Cat is neither sender nor receiver of either message, so her list is empty and both counters
    // show zero.
    EXPECT_TRUE(columnTexts(*catsList, 4).isEmpty());
    EXPECT_EQ(catsList->totalRecord->text(), "總數: 0");
    EXPECT_EQ(catsList->displayRecord->text(), "顯示: 0-0");
}

// A message whose reply was lost after the server stored it, or whose
// request never arrived: asked about by its mark, the sender is told exactly
// which (never "look at the list"), and the message is stored once.
TEST_F(StaffMessages, AMessageCutOffIsToldExactlyAndStoredOnce) {
    // One cut drops the reply after the server has stored the message; the other drops the request
    // before it reaches the server.
    const std::pair<CuttingProxy::Cut, QString> cases[] = {
        {CuttingProxy::Cut::afterCommit, "連線中斷前資料已經儲存, 不會再儲存一次."},
        {CuttingProxy::Cut::beforeServer, "連線已恢復, 資料沒有儲存, 請再儲存."},
    };
    int sent = 0;
    for (const auto &[cut, told] : cases) {
        SCOPED_TRACE(told.toStdString());
        auto list = listOf(amy);
        // The list is switched to a relayed connection so the proxy between it and the server can
        // cut the next request.
        RelayedSession relayed(*server, "AMY", "PW");
        list->setConnection(&relayed.connection());
        list->online->selectGridRow(1);
        QString lost, settled;
        // The cut is armed inside the window's script, after the text is written and before F2, so
        // only the send is cut. `cut` is copied under a new name because a structured binding
        // cannot be captured directly before C++20.
        ModalScript write({writeMessage("午飯一起?"), run([&, cut = cut] { relayed.relay.cutNext(cut); }),
                           ModalScript::pressKey(Qt::Key_F2)});
        ModalScript lostMessage({readMessage(lost)});
        ModalScript settledMessage({readMessage(settled)});
        std::unique_ptr<ModalScript> again;
        // When the request never arrived, the window opens again to be resent, and this extra
        // script presses F2 there. Both cases therefore end with exactly one more stored message.
        if (cut == CuttingProxy::Cut::beforeServer)
            again = std::make_unique<ModalScript>(std::vector<ModalScript::Step>{ModalScript::pressKey(Qt::Key_F2)});
        list->onlineDblClick();
        ++sent;
        EXPECT_EQ(lost, "無法連線, 請從新連線.");
        EXPECT_EQ(settled, told);
        list->refreshList();
        // QStringList(sent, text) is `sent` copies of the text: one after the first case, two
        // after the second.
        EXPECT_EQ(columnTexts(*list, 4), QStringList(sent, "午飯一起?")) << "stored once";
    }
}

TEST_F(StaffMessages, SixtyMessagesArePagedInTwentyFivesAndOwnOnlyLeavesOutBroadcasts) {
    // 60 broadcasts (receiver 0) from Ben plus one private message to Amy make 61 rows in Amy's
    // list.
    for (int i = 0; i < 60; ++i) storeMessage(ben, 0, "公告 " + std::to_string(i));
    storeMessage(ben, amy.oid, "私信");
    auto list = listOf(amy);
    struct Page {
        QString display;
        bool previous, next;
    };
    // At 25 rows a page: 1-25, 26-50, then 51-61. Previous is off on the first page and next is
    // off on the last.
    const std::vector<Page> pages{{"顯示: 1-25", false, true}, {"顯示: 26-50", true, true}, {"顯示: 51-61", true, false}};
    for (size_t page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE(page);
        if (page > 0) list->nextButtonClick();
        EXPECT_EQ(list->totalRecord->text(), "總數: 61");
        EXPECT_EQ(list->displayRecord->text(), pages[page].display);
        EXPECT_EQ(list->previousButton->isEnabled(), pages[page].previous);
        EXPECT_EQ(list->nextButton->isEnabled(), pages[page].next);
    }
    list->previousButtonClick();
    EXPECT_EQ(list->displayRecord->text(), "顯示: 26-50");

    // Own-only on leaves out the 60 broadcasts, so only the private message is counted and shown.
    list->ownMsg->click();
    EXPECT_EQ(list->totalRecord->text(), "總數: 1");
    EXPECT_EQ(list->displayRecord->text(), "顯示: 1-1");
    EXPECT_EQ(columnTexts(*list, 4), QStringList{"私信"});

    // Enter on the last page searches from the first row and keeps the text.
    list->ownMsg->click();
    list->nextButtonClick();
    list->nextButtonClick();
    // The surrounding spaces do not stop the match, and the field keeps them. Among 公告 0 to 公告 59,
    // only 42 contains this text.
    list->message->setText(" 公告 42 ");
    list->idKeyPress();
    EXPECT_EQ(list->totalRecord->text(), "總數: 1");
    EXPECT_EQ(list->displayRecord->text(), "顯示: 1-1");
    EXPECT_EQ(columnTexts(*list, 4), QStringList{"公告 42"});
    EXPECT_EQ(list->message->text(), " 公告 42 ");
    // A refresh keeps the search text as a filter, so the total stays 1.
    list->refreshList();
    EXPECT_EQ(list->totalRecord->text(), "總數: 1");
}

TEST_F(StaffMessages, AnAnswerQuotesTheMessageAndGoesToItsSender) {
    // replyText gives an empty first line, a rule of dashes, a heading naming the sender, then the
    // original lines unchanged.
    EXPECT_EQ(replyText("陳美", "第一行\n第二行"),
              "\n------------------------------\n回覆 陳美 以下的信息:\n第一行\n第二行");

    storeMessage(amy, 0, "明天盤點\n請早到");
    auto list = listOf(ben);
    list->grid->selectGridRow(1);
    // A QPointer becomes null when its widget is deleted, which writeAnswer checks before touching
    // the window.
    QPointer<QWidget> window;
    bool offeredReply = false, offeredSave = true, answered = false;
    QString answer;
    // "回覆" closes the window and the list shows it again at once as the answer.
    const auto writeAnswer = [&] {
        // Fires 100 ms later, after replyButton has closed the view and the list has opened the
        // answer window. If no window is visible by then, nothing is set and the ASSERT on
        // `answered` fails.
        QTimer::singleShot(100, [&] {
            if (!window || !window->isVisible()) return;
            answered = true;
            readMemo(answer)(window);
            writeMessage("好的")(window);
            ModalScript::pressKey(Qt::Key_F2)(window);
            // The window is closed if F2 left it open, so updateActionExecute can return.
            if (window && window->isVisible()) window->close();
        });
    };
    // `remember` keeps the view window. The `run` step records whether reply and save are visible
    // before F2 and the reply click.
    ModalScript view({remember(window), run([&] {
                          offeredReply = window->findChild<QPushButton *>("replyButton")->isVisible();
                          offeredSave = window->findChild<QPushButton *>("saveButton")->isVisible();
                      }),
                      ModalScript::pressKey(Qt::Key_F2),  // does nothing here
                      run(writeAnswer), ModalScript::click("replyButton")});
    list->updateActionExecute();
    ASSERT_TRUE(answered);
    EXPECT_TRUE(offeredReply);
    EXPECT_FALSE(offeredSave);
    EXPECT_EQ(answer, "\n------------------------------\n回覆 陳美 以下的信息:\n明天盤點\n請早到");

    // The answer is the newest message, so it is row 1; it goes from Ben to the original sender,
    // Amy.
    const EmpMsg sent = stored(list->rowOid(1));
    EXPECT_EQ(sent.from, ben.oid);
    EXPECT_EQ(sent.to, amy.oid);
    EXPECT_EQ(list->grid->grid().row(1).mid(2, 2), (QStringList{"李斌", "陳美"}));
}

TEST_F(StaffMessages, ALongMessageOnEveryPaperKeepsItsLinesAboveThePageNumbersAndNamesItselfOnLaterPages) {
    QStringList lines;
    for (int line = 1; line <= 150; ++line) lines << QString("盤點第%1區, 請按貨架順序點數.").arg(line);
    const dbDateTime sent = currentDateTime() - 3600;
    storeMessage(amy, 0, lines.join('\n').toStdString(), sent);
    auto list = listOf(ben);
    list->grid->selectGridRow(1);

    // As printed on A4, and laid out again in the preview on A6 either way
    // and on a custom 60 x 80 mm, where the window is scaled down most.
    struct Paper {
        const char *name;
        std::function<void(TPrintPreviewForm &)> choose;
        PageDocument pages;
    };
    // A4 needs no choice; it is the layout the preview opens with.
    std::vector<Paper> papers{
        {"A4", [](TPrintPreviewForm &) {}, {}},
        {"A6-landscape", [](TPrintPreviewForm &form) { choosePaper(form, PaperA6, QPageLayout::Landscape); }, {}},
        {"A6", [](TPrintPreviewForm &form) { choosePaper(form, PaperA6, QPageLayout::Portrait); }, {}},
        {"60x80", [](TPrintPreviewForm &form) { chooseCustomPaper(form, 80, 60); }, {}}};
    // In the message window F10 opens the print preview, and Escape then closes the message
    // window.
    ModalScript view({ModalScript::pressKey(Qt::Key_F10), ModalScript::pressKey(Qt::Key_Escape)});
    ModalScript preview({[&](QWidget *modal) {
                             auto &form = *qobject_cast<TPrintPreviewForm *>(modal);
                             // All four papers are laid out in the one preview; each document is
                             // copied before the next paper is chosen.
                             for (Paper &paper : papers) {
                                 paper.choose(form);
                                 paper.pages = form.document();
                             }
                         },
                         ModalScript::pressKey(Qt::Key_Escape)});
    list->updateActionExecute();
    ASSERT_TRUE(preview.ran());

    // Each later page's running head joins the title, the sender's name and the send time to the
    // minute.
    const QString head = "員工信息  陳美  " + QString::fromStdString(dateMinuteText(sent));
    for (const Paper &paper : papers) {
        SCOPED_TRACE(paper.name);
        const PageDocument &pages = paper.pages;
        ASSERT_GT(pages.pageCount(), 1);
        EXPECT_TRUE(pages.pagesNumbered());
        EXPECT_TRUE(pages.runningHead(0).text.isEmpty()) << "the first page has its title block";
        EXPECT_NE(findText(pages.page(0), "信息:"), nullptr) << "the memo's label stays beside its first lines";
        for (int page = 1; page < pages.pageCount(); ++page)
            EXPECT_EQ(pages.runningHead(page).text, head) << page + 1;
        // Every line of the message once, above its page's number.
        for (const QString &line : lines) EXPECT_EQ(timesPrinted(pages, line), 1) << line.toStdString();
        // A text's bottom, its top plus its font's line height, must not reach below the top of
        // its page's number.
        for (int page = 0; page < pages.pageCount(); ++page)
            for (const TextOp &text : textsOf(pages.page(page)))
                EXPECT_LE(text.box.top() + pageFontMetrics(text.font).height(), pages.pageNumber(page).box.top())
                    << text.text.toStdString() << " on page " << page + 1;
        if (const char *pictures = std::getenv("QUILLO_SCREENSHOTS")) {
            const std::string name = std::string(pictures) + "/paper-staff-message-" + paper.name;
            writePdf(QString::fromStdString(name + ".pdf"), pages);
            runTool({"pdftoppm", "-r", "80", "-png", name + ".pdf", name});
        }
    }
    // A6 landscape must take more pages than A4 for the same 150 lines.
    EXPECT_GT(papers[1].pages.pageCount(), papers[0].pages.pageCount());
}

TEST_F(StaffMessages, AnEditedMessageIsFoundAgainByItsOidAfterThePollRefreshed) {
    const std::int32_t own = storeMessage(amy, ben.oid, "三點開會");
    auto list = listOf(amy);
    list->grid->selectGridRow(1);
    // While the window is open, a newer message from Cat is stored and the list refreshed, pushing
    // Amy's message to row 2. The save must find the row by oid, not by its old row number.
    ModalScript edit({run([&] {
                          // The poll refreshes while the window is open; a newer message now heads the page.
                          storeMessage(cat, 0, "新貨到了");
                          list->refresh();
                      }),
                      writeMessage("四點開會"), ModalScript::pressKey(Qt::Key_F2)});
    list->updateActionExecute();
    ASSERT_TRUE(edit.ran());
    ASSERT_EQ(list->rowOid(2), own);
    EXPECT_EQ(list->grid->grid().cell(2, 4), "四點開會");
    EXPECT_EQ(list->grid->grid().cell(1, 4), "新貨到了");
    EXPECT_EQ(stored(own).message, "四點開會");
}

TEST_F(StaffMessages, AMessageItsSenderDeletedSaysItIsGoneAndLeavesTheList) {
    storeMessage(amy, 0, "誰拿了鑰匙");
    const std::int32_t gone = storeMessage(amy, 0, "下午停電");
    auto list = listOf(ben);
    ASSERT_EQ(list->rowOid(1), gone);
    // The record is removed straight from the database while the list still shows it.
    server->withDatabase([&](zelboDatabase &database) { removeRecord(database, *loadRecord<EmpMsg>(database, gone)); });

    list->grid->selectGridRow(1);
    QString told;
    ModalScript message({readMessage(told)});
    list->updateActionExecute();
    EXPECT_EQ(told, "這信息已被刪除.");
    // Opening the removed message reports it gone and drops its row; the earlier message stays.
    EXPECT_EQ(columnTexts(*list, 4), QStringList{"誰拿了鑰匙"});
}

TEST_F(StaffMessages, OnlyTheSenderDeletesAMessage) {
    storeMessage(ben, 0, "誰拿了鑰匙");
    const std::int32_t own = storeMessage(amy, cat.oid, "收到");
    auto list = listOf(amy);
    // Amy's own message is the newest, row 1; Ben's broadcast is row 2.
    ASSERT_EQ(list->rowOid(1), own);

    QString refusal;
    list->grid->selectGridRow(2);
    ModalScript yes({ModalScript::pressKey(Qt::Key_F4)});
    ModalScript told({readMessage(refusal)});
    list->deleteActionExecute();
    // Row 2 is Ben's broadcast and Amy did not send it, so deletion is refused and both data rows
    // stay (header plus two = 3).
    EXPECT_EQ(refusal, "無法刪除給予 '所有' 的信息");
    EXPECT_EQ(list->grid->grid().rows(), 3);

    list->grid->selectGridRow(1);
    // Each deletion gets a new script for its own confirmation.
    ModalScript yesAgain({ModalScript::pressKey(Qt::Key_F4)});
    list->deleteActionExecute();
    EXPECT_EQ(columnTexts(*list, 4), QStringList{"誰拿了鑰匙"});

    QString nothingChosen;
    // With nothing selected, a message asks for a choice first.
    list->grid->clearSelection();
    ModalScript choose({readMessage(nothingChosen)});
    list->deleteActionExecute();
    EXPECT_EQ(nothingChosen, "請先選擇資料.");
}

}  // namespace

TEST_F(StaffMessages, TheListOfAnEmployeeWhoseRecordIsGoneIsEmptyNotALostConnection) {
    storeMessage(ben, amy.oid, "私信");
    auto list = listOf(amy);
    ASSERT_EQ(list->totalRecord->text(), "總數: 1");
    server->withDatabase([&](zelboDatabase &database) {
        const std::optional<Employee> gone = loadRecord<Employee>(database, amy.oid);
        ASSERT_TRUE(gone);
        removeRecord(database, *gone);
    });
    QString message;
    // 300 is passed as the script's second argument; the script not running means no message box
    // appeared.
    ModalScript noMessage({readMessage(message)}, 300);
    list->refreshList();
    EXPECT_FALSE(noMessage.ran()) << message.toStdString();
    EXPECT_EQ(list->totalRecord->text(), "總數: 0");
    EXPECT_EQ(list->grid->grid().rows(), 1);
    // The empty reply must leave the connection open rather than treat it as lost.
    EXPECT_TRUE(amy.connection->isConnected());
}

TEST_F(StaffMessages, TheColleaguePickerKeepsItsBranchFilterUsable) {
    Branch north;
    north.name = "北倉";
    const std::int32_t branch = server->storeRecord(north);
    Employee dan;
    dan.id = "DAN";
    dan.name = "黃丹";
    dan.branch = branch;
    dan.permission = 1;
    server->addEmployee(dan, "PW");
    actAs(amy);
    // The client state lists the new branch, which gives the picker's branch filter an entry at
    // index 1.
    clientState().branchOids = {branch};
    clientState().branchNames = {"北倉"};

    TEmpMsgForm form(nullptr);
    form.connection = amy.connection.get();
    bool filterShown = false;
    QStringList names;
    ModalScript pick({[&](QWidget *modal) {
                          auto *list = static_cast<ListWindow *>(modal);
                          auto *filter = modal->findChild<QComboBox *>("branch");
                          ASSERT_TRUE(filter);
                          filterShown = filter->isVisible() && filter->isEnabled();
                          // Index 1 is the new branch, to which only Dan belongs, so his is the
                          // only name left.
                          filter->setCurrentIndex(1);
                          names = columnTexts(*list, 3);
                          list->grid->selectGridRow(1);
                      },
                      ModalScript::pressKey(Qt::Key_Return)});
    form.searchButtonClick();
    ASSERT_TRUE(pick.ran());
    EXPECT_TRUE(filterShown);
    EXPECT_EQ(names, QStringList{"黃丹"});
    // The chosen colleague's name lands in the message's receiver field.
    EXPECT_EQ(form.to->text(), "黃丹");
}

// A message of 110 lines from a sender with a long name, printed from a
// window enlarged on the screen, on every paper the preview accepts: each
// page the size chosen, every line once, every word (the fields above the
// message too: date, sender and receiver once each, before its lines) at
// 6 pt at least, nothing off the paper or at its number, the running head
// whole with its date; each
// page used down to its number and the next going on near its top, so that
// 60 x 80 and 80 x 60 mm take no more than 20 times the pages of A4.
TEST_F(StaffMessages, ALongMessageFromAWideWindowPrintsReadableOnEveryPaperAndUsesEachPage) {
    if (!toolAvailable("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    server->withDatabase([&](zelboDatabase &database) {
        // The long sender name forces that field to wrap on narrow papers.
        Employee sender = *loadRecord<Employee>(database, amy.oid);
        sender.name = "陳美玲北區倉儲物流中心副主任";
        ASSERT_TRUE(updateRecord(database, sender));
    });
    QStringList lines;
    for (int line = 1; line <= 110; ++line) lines << QString("盤點第%1區, 請按貨架順序點數.").arg(line);
    const dbDateTime sent = currentDateTime() - 3600;
    storeMessage(amy, 0, lines.join('\n').toStdString(), sent);
    auto list = listOf(ben);
    list->grid->selectGridRow(1);
    // The first ten characters of the minute text must appear on each later page, in its running
    // head.
    const std::string date = dateMinuteText(sent).substr(0, 10);

    QTemporaryDir folder;
    // A4 comes first with no choose function, which is how the loop recognises it and records its
    // page count.
    std::vector<NarrowPaper> papers{{"A4", {}, {210, 297}}};
    for (NarrowPaper &paper : everyPaper()) papers.push_back(std::move(paper));
    int a4Pages = 0;
    for (const NarrowPaper &paper : papers) {
        SCOPED_TRACE(paper.name);
        // The message window is enlarged to 1600 x 1000 before F10, so the printout starts from a
        // wide window.
        ModalScript view({[](QWidget *window) {
                              window->resize(1600, 1000);
                              ModalScript::pressKey(Qt::Key_F10)(window);
                          },
                          ModalScript::pressKey(Qt::Key_Escape)});
        const std::string pdf = folder.filePath(QString("message-%1.pdf").arg(paper.name)).toStdString();
        const PaperPrintout printout = printOnPaper([&] { list->updateActionExecute(); }, paper, pdf, "staff-message");
        ASSERT_TRUE(view.ran());
        ASSERT_GT(printout.pages, 1);
        if (!paper.choose) a4Pages = printout.pages;
        // The two 60 x 80 mm sizes may take at most 20 times the A4 page count.
        if (std::string(paper.name) == "60x80" || std::string(paper.name) == "80x60") {
            EXPECT_LE(printout.pages, 20 * a4Pages);
        }

        for (int line = 1; line <= 110; ++line)
            EXPECT_EQ(timesWord(printout, "盤點第" + std::to_string(line) + "區,"), 1) << line;
        // Every word, the fields above the message as well as its lines.
        expectReadable(printout, 6);
        // The fields once each, in order before the message, a long one wrapped rather than cut.
        std::string everyPage;
        for (const PdfWord &word : printout.words) everyPage += word.text;
        std::string minute = dateMinuteText(sent);
        // Spaces are removed because everyPage joins the words with no separators.
        minute.erase(std::remove(minute.begin(), minute.end(), ' '), minute.end());
        for (const std::string &field : std::vector<std::string>{"日期:" + minute, "由員工:陳美玲北區倉儲物流中心副主任", std::string("至員工:所有"),
                                        std::string("信息:盤點第1區,")}) {
            EXPECT_NE(everyPage.find(field), std::string::npos) << field;
            // find equal to rfind means the field appears exactly once.
            EXPECT_EQ(everyPage.find(field), everyPage.rfind(field)) << field << " more than once";
        }
        for (int page = 0; page < printout.pages; ++page) {
            // numberTop comes from the word "共" in the page number; lowest and highest bound the
            // body text between the head and the number.
            double numberTop = 0, lowest = 0, highest = 1e9;
            bool dated = false;
            for (const PdfWord &word : printout.words)
                if (word.page == page && word.text == "共") numberTop = word.top;
            // What the page holds: its lines and fields, below the running head (at 6 mm) and above the number.
            for (const PdfWord &word : printout.words) {
                if (word.page != page) continue;
                if (word.text.find(date) != std::string::npos) dated = true;
                // 10 mm is 10 * 72 / 25.4 ≈ 28.3 pt, which skips the head at 6 mm; 1 pt above
                // numberTop leaves out the number itself.
                if (word.top > 10 * 72 / 25.4 && word.top < numberTop - 1) {
                    lowest = std::max(lowest, word.bottom);
                    highest = std::min(highest, word.top);
                }
            }
            if (page > 0) {
                EXPECT_TRUE(dated) << "the running head of page " << page + 1 << " keeps its date";
                // 18 mm is about 51 pt from the page top.
                EXPECT_LT(highest, 18 * 72 / 25.4) << "page " << page + 1 << " goes on near its top";
            }
            if (page + 1 < printout.pages) {
                // Every page but the last must leave less than 20 pt between its lowest text and
                // its number.
                EXPECT_LT(numberTop - lowest, 20) << "page " << page + 1 << " is used down to its number";
            }
        }
    }
}
