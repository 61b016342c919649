/*
 * Prints Qt widget windows through TPrintPreviewForm and inspects the resulting page ops (text,
 * line, rectangle, ellipse and image) instead of pixels. printForm takes a window plus a left and
 * top offset: each control prints at its window position plus that offset, scaled when the window
 * is wider than the paper. printControl prints one control at 0,0. The tests cover how each
 * control kind is drawn, how texts are cut or shrunk to fit their box, how a memo wraps and runs
 * onto later pages, and how grids, running heads and page numbers join in. They also check how
 * narrow paper turns a form into readable lines of text.
 */
#include "client/shell/controls/check_list_box.h"
#include "client/shell/controls/shape_widget.h"
#include "client/shell/grid/string_grid_view.h"
#include "client/shell/print/page_renderer.h"
#include "client/shell/print/print_preview_form.h"
#include "tests/print/page_ops.h"
#include "tests/print/paper_choice.h"
#include "tests/support/test_application.h"
#include "tests/tools/pdf_text.h"
#include "tests/tools/tool_runner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Sets the geometry and returns the same pointer, so a control can be created, parented and placed
// in one expression.
template <typename T>
T *place(T *control, int left, int top, int width, int height)
{
    control->setGeometry(left, top, width, height);
    return control;
}

// Endpoints must match exactly and in order, so a line drawn the other way round is not found.
bool hasLine(const Page &page, QPointF from, QPointF to)
{
    for (const LineOp &line : opsOf<LineOp>(page))
        if (line.from == from && line.to == to)
            return true;
    return false;
}

// The rectangle's position and size must match exactly.
bool hasRect(const Page &page, const QRectF &rect)
{
    for (const RectOp &op : opsOf<RectOp>(page))
        if (op.rect == rect)
            return true;
    return false;
}

class FormPrint : public ::testing::Test {
protected:
    void SetUp() override { testApplication(); }
};

TEST_F(FormPrint, EachControlKindDrawsAsOnTheScreen)
{
    QWidget window;
    window.resize(700, 500);
    // With offsets 30 and 120, each window point (x, y) prints at (x + 30, y + 120); this label at
    // 10,10 prints at 40,130.
    place(new QLabel("供應商:", &window), 10, 10, 60, 20);
    auto *right = place(new QLabel("金額", &window), 100, 10, 80, 20);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The grey palette marks this label as a hint, and the test expects it to be left out.
    auto *hint = place(new QLabel("(提示)", &window), 200, 10, 60, 20);
    QPalette grey = hint->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    hint->setPalette(grey);
    // An empty label must not produce a text op.
    place(new QLabel("", &window), 300, 10, 60, 20);
    place(new QLineEdit("全家福", &window), 10, 40, 120, 24);
    auto *amount = place(new QLineEdit("1,234.00", &window), 150, 40, 100, 24);
    amount->setAlignment(Qt::AlignRight);
    // A password field's text is not printed at all.
    auto *password = place(new QLineEdit("SECRET", &window), 300, 40, 100, 24);
    password->setEchoMode(QLineEdit::Password);
    auto *combo = place(new QComboBox(&window), 10, 70, 120, 24);
    combo->addItems({"總店", "分店"});
    combo->setCurrentIndex(1);
    // The date prints in the locale's short format, so the expectation below formats it the same
    // way.
    auto *date = place(new QDateEdit(QDate(2026, 12, 13), &window), 150, 70, 120, 24);
    auto *checked = place(new QCheckBox("含稅", &window), 30, 100, 80, 20);
    checked->setChecked(true);
    place(new QCheckBox("取消", &window), 130, 100, 80, 20);
    auto *radio = place(new QRadioButton("現金", &window), 230, 100, 80, 20);
    radio->setChecked(true);
    // A push button prints nothing.
    place(new QPushButton("儲存", &window), 330, 100, 80, 24);
    auto *hidden = place(new QLineEdit("隱藏", &window), 430, 100, 80, 24);
    hidden->hide();
    auto *group = place(new QGroupBox("備註", &window), 10, 140, 300, 100);
    place(new QLineEdit("群組內", group), 10, 20, 100, 24);
    // A list 300 wide with two columns gives each column 150 pixels.
    auto *rights = place(new CheckListBox(&window), 320, 140, 300, 100);
    rights->setColumns(2);
    for (int item = 0; item < 5; ++item)
        rights->addCheckItem(QString("權限%1").arg(item), item == 3);
    // This rectangle is only 1 pixel high.
    auto *rule = place(new ShapeWidget(ShapeWidget::Rectangle, &window), 10, 250, 600, 1);
    rule->setPen(QPen(Qt::blue));
    // A 40 by 20 picture stretched into an 80 by 80 label keeps its 2:1 ratio, so it prints 80 by
    // 40.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    auto *image = place(new QLabel(&window), 10, 260, 80, 80);
    image->setPixmap(QPixmap::fromImage(picture));
    image->setScaledContents(true);

    TPrintPreviewForm preview(nullptr);
    preview.printForm(&window, 30, 120);
    ASSERT_EQ(preview.document().pageCount(), 1);
    const Page &page = preview.document().page(0);
    // A missing text gives -1,-1, so a failed lookup fails the comparison instead of dereferencing
    // null; flagsOf below has no such guard.
    const auto at = [&](const char *text) {
        const TextOp *op = findText(page, QString::fromUtf8(text));
        return op ? op->box.topLeft() : QPointF(-1, -1);
    };
    const auto flagsOf = [&](const char *text) { return findText(page, QString::fromUtf8(text))->flags; };

    EXPECT_EQ(at("供應商:"), QPointF(40, 130));
    EXPECT_EQ(at("金額"), QPointF(210, 130));  // right end at L + W
    // Right-aligned text is anchored at its right end with top alignment, whatever vertical
    // alignment the label had.
    EXPECT_EQ(flagsOf("金額"), Qt::AlignRight | Qt::AlignTop);
    EXPECT_EQ(findText(page, "(提示)"), nullptr);
    EXPECT_EQ(at("全家福"), QPointF(40, 160));
    // 150 + 100 + 30 = 280, the printed right edge of the field.
    EXPECT_EQ(at("1,234.00"), QPointF(280, 160));
    EXPECT_EQ(flagsOf("1,234.00"), Qt::AlignRight | Qt::AlignTop);
    EXPECT_EQ(findText(page, "SECRET"), nullptr);
    EXPECT_EQ(at("分店"), QPointF(40, 190));
    EXPECT_EQ(at(QLocale().toString(date->date(), QLocale::ShortFormat).toUtf8()), QPointF(180, 190));
    EXPECT_EQ(findText(page, "儲存"), nullptr);
    EXPECT_EQ(findText(page, "隱藏"), nullptr);

    // Check boxes: caption at L + 20, a box around L, a tick only when checked.
    EXPECT_EQ(at("含稅"), QPointF(80, 220));
    // The check box at window x 30 prints at 60. Its 20-pixel box spans 50 to 70 across and 220 to
    // 240 down, and its caption sits at 60 + 20 = 80.
    EXPECT_TRUE(hasRect(page, QRectF(QPointF(50, 220), QPointF(70, 240))));
    // The tick is two strokes that meet at 57,237.
    EXPECT_TRUE(hasLine(page, {53, 227}, {57, 237}));
    EXPECT_TRUE(hasLine(page, {57, 237}, {67, 223}));
    EXPECT_TRUE(hasRect(page, QRectF(QPointF(150, 220), QPointF(170, 240))));
    // The unchecked box at 160 has its frame but no tick.
    EXPECT_FALSE(hasLine(page, {153, 227}, {157, 237}));
    // Radio button: a circle and, checked, a black dot.
    EXPECT_EQ(at("現金"), QPointF(283, 220));
    // Exactly two ellipses are allowed on the page, the radio's ring and its dot, so no other
    // control may draw one.
    const auto circles = opsOf<EllipseOp>(page);
    ASSERT_EQ(circles.size(), 2u);
    // With the button at 260, the ring spans 14 pixels from 263 to 277, and the 6-pixel dot sits
    // centred inside it.
    EXPECT_EQ(circles[0].rect, QRectF(QPointF(263, 223), QPointF(277, 237)));
    EXPECT_EQ(circles[1].rect, QRectF(QPointF(267, 227), QPointF(273, 233)));
    EXPECT_EQ(circles[1].brush.color(), QColor(Qt::black));

    // Group box: a silver frame, its caption over the frame line, children inside.
    EXPECT_TRUE(hasRect(page, QRectF(40, 260, 300, 100)));
    // The caption is padded with a space on each side and sits at the frame's left + 20, 7 pixels
    // above the frame's top, across the frame line.
    EXPECT_EQ(at(" 備註 "), QPointF(60, 253));
    // Children are placed relative to the group: 40 + 10 across and 260 + 20 down.
    EXPECT_EQ(at("群組內"), QPointF(50, 280));

    // Check list of 5 items in 2 columns: 3 in the first, 2 in the second.
    const double pitch = std::max(std::lround(rights->font().pointSizeF() * 96 / 72) + 2, 17L);
    // Item captions start 30 right of the list's printed left and 1 below its top.
    EXPECT_EQ(at("權限0"), QPointF(350 + 30, 260 + 1));
    EXPECT_EQ(at("權限2"), QPointF(350 + 30, 260 + 1 + 2 * pitch));
    // Item 3 opens the second column, 150 pixels over, which is half the list's width.
    EXPECT_EQ(at("權限3"), QPointF(350 + 150 + 30, 260 + 1));
    // Only the checked item 3 gets a tick, drawn from +6,+5 to +10,+15 off its row's corner.
    EXPECT_TRUE(hasLine(page, {350 + 150 + 6, 260 + 1 + 5}, {350 + 150 + 10, 260 + 1 + 15}));
    EXPECT_FALSE(hasLine(page, {350 + 6, 260 + 1 + 5}, {350 + 10, 260 + 1 + 15}));

    // A shape 1 pixel high is a line in its own pen.
    bool rulePrinted = false;
    // The rule at window 10,250 and 600 wide becomes one line from 40,370 to 640,370.
    for (const LineOp &line : opsOf<LineOp>(page))
        rulePrinted |= line.from == QPointF(40, 370) && line.to == QPointF(640, 370) && line.pen.color() == Qt::blue;
    EXPECT_TRUE(rulePrinted);
    // A scaled picture keeps its proportions within the control.
    const auto images = opsOf<ImageOp>(page);
    ASSERT_EQ(images.size(), 1u);
    // The image label at window 10,260 prints at 40,380.
    EXPECT_EQ(images[0].target, QRectF(40, 380, 80, 40));
}

TEST_F(FormPrint, EveryFieldKeepsItsTextInsideItsBox)
{
    const QString longName = QStringLiteral("特級手工精選台灣高山烏龍茶葉禮盒裝三百公克附提袋及賀卡");
    QWidget window;
    window.resize(700, 300);
    auto *name = place(new QLineEdit(longName, &window), 10, 10, 200, 24);
    place(new QLabel("平均成本:", &window), 220, 10, 80, 24);
    auto *cost = place(new QLineEdit("1,234,567,890.50", &window), 310, 10, 80, 24);
    cost->setAlignment(Qt::AlignRight);
    auto *caption = place(new QLabel(longName, &window), 10, 40, 120, 24);
    auto *total = place(new QLabel("98,765,432.10", &window), 140, 40, 50, 24);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *combo = place(new QComboBox(&window), 10, 70, 100, 24);
    combo->addItem(longName);
    auto *check = place(new QCheckBox(longName, &window), 10, 100, 140, 24);
    auto *radio = place(new QRadioButton(longName, &window), 200, 100, 140, 24);
    // A caption just as wide as the screen shows it.
    auto *fitting = new QLabel("最近更改時間:", &window);
    // The width is the text's advance rounded up, so the label is exactly as wide as its text on
    // screen.
    const int fittingWidth = int(std::ceil(QFontMetricsF(fitting->font()).horizontalAdvance(fitting->text())));
    place(fitting, 400, 40, fittingWidth, 24);

    struct Field {
        QWidget *control;
        QString shown;
        double room;  // the box's width less the room a check mark takes
        bool whole;   // a number, or a text the screen shows whole
    };
    // Check box room loses 20 and radio room loses 23, the caption offsets seen in the first test.
    const Field fields[] = {
        {name, longName, 200, false},          {cost, cost->text(), 80, true},   {caption, longName, 120, false},
        {total, total->text(), 50, true},      {combo, longName, 100, false},    {check, longName, 140 - 20, false},
        {radio, longName, 140 - 23, false},    {fitting, fitting->text(), double(fittingWidth), true},
    };
    for (const Field &field : fields) {
        SCOPED_TRACE(field.control->metaObject()->className());
        TPrintPreviewForm preview(nullptr);
        // printControl prints only this control, at 0,0, so it must yield exactly one text.
        preview.printControl(field.control, 0, 0);
        const std::vector<TextOp> texts = textsOf(preview.document().page(0));
        ASSERT_EQ(texts.size(), 1u);
        const TextOp *text = &texts[0];
        // The drawn text is always a prefix of the shown text, never a different string.
        EXPECT_TRUE(field.shown.startsWith(text->text));
        // Measured with the page's font metrics, the drawn text never exceeds the room.
        EXPECT_LE(pageFontMetrics(text->font).horizontalAdvance(text->text), field.room);
        if (field.whole) {
            EXPECT_EQ(text->text, field.shown) << "every character kept, drawn smaller where it takes that";
            // Numbers, and texts that fit on screen, keep every character and are drawn at no more
            // than their own font size.
            EXPECT_LE(text->font.pointSizeF(), field.control->font().pointSizeF());
        } else {
            // A cut text is as long as it can be: one more character would overflow the room.
            const QString oneMore = field.shown.left(text->text.size() + 1);
            EXPECT_GT(pageFontMetrics(text->font).horizontalAdvance(oneMore), field.room) << "cut before the box ends";
        }
    }
    // A text that fits is drawn whole in its own font.
    TPrintPreviewForm preview(nullptr);
    preview.printForm(&window, 0, 0);
    const TextOp *label = findText(preview.document().page(0), "平均成本:");
    ASSERT_NE(label, nullptr);
    // A label that fits keeps the window's font size exactly.
    EXPECT_EQ(label->font.pointSizeF(), window.font().pointSizeF());
}

TEST_F(FormPrint, CheckListWithoutColumnsPrintsAsOneColumn)
{
    QWidget window;
    auto *list = place(new CheckListBox(&window), 0, 0, 200, 100);
    // Zero columns is treated as a single column.
    list->setColumns(0);
    list->addCheckItem("甲");
    list->addCheckItem("乙", true);
    TPrintPreviewForm preview(nullptr);
    preview.printForm(&window, 0, 0);
    const Page &page = preview.document().page(0);
    ASSERT_NE(findText(page, "乙"), nullptr);
    // Both items start 30 from the list's left, with no second column.
    EXPECT_EQ(findText(page, "甲")->box.left(), 30);
    EXPECT_EQ(findText(page, "乙")->box.left(), 30);
    EXPECT_GT(findText(page, "乙")->box.top(), findText(page, "甲")->box.top());
}

TEST_F(FormPrint, LongMemoContinuesOnFurtherPages)
{
    QWidget window;
    window.resize(600, 400);
    // Two hundred lines cannot fit in a 200-pixel memo, so the memo continues past its box onto
    // later pages.
    auto *memo = place(new QPlainTextEdit(&window), 10, 100, 500, 200);
    QStringList lines;
    for (int line = 1; line <= 200; ++line)
        lines.append(QString("第%1行").arg(line));
    memo->setPlainText(lines.join('\n'));
    place(new QLabel("簽名:", &window), 10, 320, 60, 20);
    // This label at x 520 lies beside the memo, which ends at 510.
    place(new QLabel("備註:", &window), 520, 100, 60, 20);

    TPrintPreviewForm preview(nullptr);
    preview.printForm(&window, 50, 50);
    const PageDocument &document = preview.document();
    ASSERT_GE(document.pageCount(), 3);
    // The line pitch is the point size as pixels at 96 per inch, plus 3.
    const double pitch = std::lround(memo->font().pointSizeF() * 96 / 72) + 3;
    const Page &first = document.page(0);
    // The first line prints at the memo's top, 100, plus the offset of 50.
    EXPECT_DOUBLE_EQ(findText(first, "第1行")->box.top(), 150);
    EXPECT_DOUBLE_EQ(findText(first, "第2行")->box.top(), 150 + pitch);

    // No line is drawn twice; the next page goes on at 50 + pitch.
    int lastOnFirst = 0;
    for (const TextOp &text : textsOf(first))
        if (text.text.startsWith("第"))
            ++lastOnFirst;
    const Page &second = document.page(1);
    const TextOp *next = findText(second, QString("第%1行").arg(lastOnFirst + 1));
    ASSERT_NE(next, nullptr);
    EXPECT_DOUBLE_EQ(next->box.top(), 50 + pitch);
    // The page is used down to its number, and no line reaches it.
    const TextOp *lastLine = findText(first, QString("第%1行").arg(lastOnFirst));
    // The bottom of the last line on page one is its top plus the font height.
    const double lineBottom = lastLine->box.top() + pageFontMetrics(lastLine->font).height();
    EXPECT_LE(lineBottom, document.pageNumber(0).box.top());
    // The last line ends above the page number, and one more pitch would pass the point 2 mm above
    // it, so no room for a further line is left unused.
    EXPECT_GT(lineBottom + pitch, document.pageNumber(0).box.top() - millimetresToPixels(2));

    int printed = 0;
    for (int index = 0; index < document.pageCount(); ++index)
        for (const TextOp &text : textsOf(document.page(index)))
            printed += text.text.startsWith("第");
    EXPECT_EQ(printed, 200);
    // A control below the memo goes to the page current then; one beside it
    // (its label) stays with its first line, whatever the order of children.
    EXPECT_NE(findText(document.page(document.pageCount() - 1), "簽名:"), nullptr);
    EXPECT_NE(findText(first, "備註:"), nullptr);
}

TEST_F(FormPrint, MemoParagraphsWrapAsTheyDoOnTheScreen)
{
    QWidget window;
    auto *memo = place(new QPlainTextEdit(&window), 0, 0, 160, 100);
    const QString paragraph(40, QChar(0x8CC7));  // forty 資, far wider than the memo
    memo->setPlainText(paragraph + "\n短");

    TPrintPreviewForm wrapped(nullptr);
    wrapped.printForm(&window, 0, 0);
    const auto lines = textsOf(wrapped.document().page(0));
    ASSERT_GT(lines.size(), 3u);
    QString joined;
    // Every line except the last comes from the long paragraph, and each fits within the memo's
    // 160 pixels.
    for (std::size_t line = 0; line + 1 < lines.size(); ++line) {
        joined += lines[line].text;
        EXPECT_LE(pageFontMetrics(memo->font()).horizontalAdvance(lines[line].text), 160);
    }
    // Joined in order, the wrapped lines give back the paragraph with nothing dropped or added.
    EXPECT_EQ(joined, paragraph);
    EXPECT_EQ(lines.back().text, "短");

    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    TPrintPreviewForm unwrapped(nullptr);
    unwrapped.printForm(&window, 0, 0);
    // Without wrapping, each paragraph prints as one text however wide it is.
    EXPECT_EQ(textsOf(unwrapped.document().page(0)).size(), 2u);
}

TEST_F(FormPrint, WindowGridPrintsThroughTheGridPrinter)
{
    QWidget window;
    window.resize(600, 400);
    auto *grid = place(new StringGridView(&window), 10, 200, 500, 150);
    grid->grid().setHeader({"ID", "名稱", "數量"});
    // A width of 1 on column 0 keeps its value 7 from printing.
    grid->grid().setColumnWidth(0, 1);
    grid->grid().appendRow({"7", "鉛筆", "12"});

    TPrintPreviewForm preview(nullptr);
    // lastLeftColumn 1 keeps column 1 left aligned and prints later columns, such as 數量, right
    // aligned.
    preview.lastLeftColumn = 1;
    preview.printForm(&window, 30, 120);
    // printForm finds the grid inside the window and records its model as the printed grid.
    EXPECT_EQ(preview.printedGrid, &grid->grid());
    const TextOp *quantity = findText(preview.document().page(0), "12");
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(quantity->flags, Qt::AlignRight | Qt::AlignTop);
    EXPECT_EQ(findText(preview.document().page(0), "7"), nullptr);
}

// The page a text is printed on and its op; page -1 when it is nowhere.
std::pair<int, const TextOp *> locate(const PageDocument &document, const QString &text)
{
    // Pages are searched in order, so the first page holding the text wins.
    for (int page = 0; page < document.pageCount(); ++page)
        if (const TextOp *op = findText(document.page(page), text))
            return {page, op};
    return {-1, nullptr};
}

TEST_F(FormPrint, AFormOverMorePagesThanOneIsNumberedAndNamedWhateverRunsOver)
{
    // From lines that all fit with their totals, through totals alone on a
    // page of their own, to lines running over.
    bool totalsAlone = false;
    // Row counts from 30 to 48 go from everything fitting, through totals pushed alone onto a new
    // page, to rows spilling over; at least one count must hit the middle case.
    for (int lines = 30; lines <= 48; ++lines) {
        SCOPED_TRACE(lines);
        QWidget window;
        window.resize(700, 500);
        auto *grid = place(new StringGridView(&window), 10, 100, 600, 300);
        grid->grid().setHeader({"ID", "名稱", "數量"});
        grid->grid().setColumnWidth(0, 1);
        grid->grid().setColumnWidth(1, 300);
        for (int line = 1; line <= lines; ++line)
            grid->grid().appendRow({QString::number(line), QString("貨品%1").arg(line), "12"});
        place(new QLabel("總數:", &window), 10, 420, 60, 20);

        TPrintPreviewForm preview(nullptr);
        preview.lastLeftColumn = 1;
        // The running head is set before printForm and is expected only on pages after the first.
        preview.document().setRunningHead("入貨單  N000123");
        preview.printForm(&window, 30, 120);
        const PageDocument &document = preview.document();
        const int pages = document.pageCount();
        // Page numbers appear exactly when there is more than one page.
        ASSERT_EQ(document.pagesNumbered(), pages > 1);

        const auto [lastPage, lastLine] = locate(document, QString("貨品%1").arg(lines));
        const auto [totalsPage, totals] = locate(document, "總數:");
        ASSERT_TRUE(lastLine && totals);
        // The totals label below the grid prints after the last row, either on a later page or
        // lower on the same page.
        EXPECT_TRUE(totalsPage > lastPage || (totalsPage == lastPage && totals->box.top() > lastLine->box.top()));
        totalsAlone |= totalsPage > lastPage;
        for (int page = 1; page < pages; ++page) {
            const TextOp head = document.runningHead(page);
            EXPECT_EQ(head.text, "入貨單  N000123");
            // Every text on a following page must start below the running head's bottom.
            const double headBottom = head.box.top() + pageFontMetrics(head.font).height();
            for (const TextOp &text : textsOf(document.page(page)))
                EXPECT_GT(text.box.top(), headBottom) << text.text.toStdString();
        }
        EXPECT_TRUE(document.runningHead(0).text.isEmpty()) << "the first page has its title block";
        if (pages == 1)
            continue;
        // Every text on every page must end above the page number's top, which is taken from page
        // 0.
        const double numberTop = document.pageNumber(0).box.top();
        for (int page = 0; page < pages; ++page)
            for (const TextOp &text : textsOf(document.page(page)))
                EXPECT_LT(text.box.top() + pageFontMetrics(text.font).height(), numberTop)
                    << text.text.toStdString() << " on page " << page + 1;
    }
    EXPECT_TRUE(totalsAlone) << "no count of lines left the totals alone on a page";
}

TEST_F(FormPrint, WindowWiderThanThePaperIsScaledToItsWidth)
{
    // A document window of 820 pixels with its total at the right edge.
    QWidget window;
    window.resize(820, 600);
    auto *grid = place(new StringGridView(&window), 10, 100, 800, 300);
    grid->grid().setHeader({"ID", "編號", "名稱", "數量", "單價", "金額"});
    grid->grid().setColumnWidth(0, 1);
    for (int column : {1, 3, 4, 5})
        grid->grid().setColumnWidth(column, 100);
    grid->grid().setColumnWidth(2, 399);
    grid->grid().appendRow({"7", "P001", "原子筆", "12", "1,000.00", "12,000.00"});
    place(new QLabel("總額:", &window), 600, 560, 60, 20);
    auto *total = place(new QLineEdit("12,000.00", &window), 690, 560, 120, 20);
    total->setAlignment(Qt::AlignRight);

    TPrintPreviewForm preview(nullptr);
    preview.lastLeftColumn = 2;
    preview.printTitle("全家福商店", "入貨單", "");
    preview.printForm(&window, 30, 120);
    const PageDocument &document = preview.document();
    ASSERT_EQ(document.pageCount(), 1);
    // The window is 820 wide and the margins take 30 on each side, so this factor maps window
    // pixels onto the printable width.
    const double factor = (document.pageWidth() - 60) / 820;
    // The total's right end, at the window's right edge, lands on the margin.
    bool totalPlaced = false;
    for (const TextOp &text : textsOf(document.page(0)))
        if (text.text == "12,000.00" && text.box.width() == 0) {  // the field, not the grid's cell
            // The field's right end at window x 690 + 120 = 810 lands at 30 + 810 * factor.
            EXPECT_NEAR(text.box.left(), 30 + 810 * factor, 1e-9);
            const QFont &shown = total->font();
            // A pixel-sized font counts as 0.75 points per pixel at 96 pixels per inch, and the
            // printed size is scaled by the same factor.
            const double points = shown.pixelSize() > 0 ? shown.pixelSize() * 0.75 : shown.pointSizeF();
            EXPECT_NEAR(text.font.pointSizeF(), points * factor, 0.01);
            totalPlaced = true;
        }
    EXPECT_TRUE(totalPlaced);
    const TextOp *label = findText(document.page(0), "總額:");
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->box.left(), 30 + 600 * factor, 1e-9);
    double gridBottom = 0;
    // Every rectangle, grid cells included, stays within the right margin, and the largest bottom
    // found is the grid's last printed row.
    for (const RectOp &cell : opsOf<RectOp>(document.page(0))) {
        EXPECT_LE(cell.rect.right(), document.pageWidth() - 30 + 1e-9);
        gridBottom = std::max(gridBottom, cell.rect.bottom());
    }
    // The total keeps its distance below the grid's last printed row.
    EXPECT_NEAR(label->box.top(), gridBottom + (560 - 400) * factor, 0.5);

    if (!toolAvailable("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir folder;
    const QString pdf = folder.filePath("order.pdf");
    // Writing the PDF and reading it back with pdftotext checks that the texts actually reach the
    // file.
    ASSERT_TRUE(writePdf(pdf, document));
    const std::vector<std::string> pages = pdfTextPages(pdf.toStdString());
    ASSERT_EQ(pages.size(), 1u);
    // Differing first and last positions show the amount appears at least twice.
    EXPECT_NE(pages[0].find("12,000.00"), pages[0].rfind("12,000.00")) << "in the grid and as the total";
    const std::size_t totalAt = pages[0].find("總額:");
    ASSERT_NE(totalAt, std::string::npos);
    const std::size_t lineEnd = pages[0].find('\n', totalAt);
    // The total appears on the same extracted line as its label, after it.
    EXPECT_NE(pages[0].substr(totalAt, lineEnd - totalAt).find("12,000.00"), std::string::npos) << pages[0];
}

// A form whose fields would print smaller than readable is printed for its
// text: from a window much wider than narrow paper its fields come out as
// readable lines, a row of controls as one line read left to right, a memo's
// lines after them and the fields below the memo after its last line, each
// once, with a memo or without. A band holding a check box keeps the
// window's look, scaled to the paper.
TEST_F(FormPrint, AFormOfTextPrintsItsFieldsAsReadableLinesOnNarrowPaper)
{
    // Each case gives a name, whether the memo and the check box are visible, and the lines
    // expected in order.
    const struct {
        const char *name;
        bool memo;
        bool checkBox;
        QStringList lines;  // empty: the window's look
    } cases[] = {
        {"with a memo", true, false, {"名稱: 北區倉儲物流中心 02-1234", "備註:", "第一行", "第二行", "編號: S001"}},
        {"without a memo", false, false, {"名稱: 北區倉儲物流中心 02-1234", "備註:", "編號: S001"}},
        {"with a check box", false, true, {}},
    };
    for (const auto &form : cases) {
        SCOPED_TRACE(form.name);
        QWidget window;
        window.resize(1200, 400);
        place(new QLabel("名稱:", &window), 10, 10, 80, 20);
        // This field is added before the name field but lies further right, so the printed line
        // must read 名稱, then the name, then 02-1234.
        place(new QLineEdit("02-1234", &window), 400, 10, 300, 20);  // read after the name, though added first
        place(new QLineEdit("北區倉儲物流中心", &window), 100, 10, 290, 20);
        // The button's caption appears in none of the expected lines.
        place(new QPushButton("選擇", &window), 710, 10, 80, 20);
        place(new QLabel("備註:", &window), 10, 40, 80, 20);
        auto *memo = place(new QPlainTextEdit("第一行\n第二行", &window), 100, 40, 1000, 200);
        // Only visibility changes between the cases; the window's layout stays the same.
        memo->setVisible(form.memo);
        auto *box = place(new QCheckBox("停用", &window), 800, 10, 80, 20);
        box->setVisible(form.checkBox);
        place(new QLabel("編號:", &window), 10, 250, 80, 20);
        place(new QLineEdit("S001", &window), 100, 250, 300, 20);

        TPrintPreviewForm preview(nullptr);
        preview.printTitle("全家福商店", "供應商", "");
        preview.printForm(&window, 30, 120);
        // The paper is chosen after printForm, and the expectations below hold for the narrow
        // paper.
        chooseCustomPaper(preview, 80, 60);
        const PageDocument &document = preview.document();
        ASSERT_EQ(document.pageCount(), 1);
        if (form.lines.isEmpty()) {
            const TextOp *label = findText(document.page(0), "名稱:");
            ASSERT_NE(label, nullptr);
            // With a check box, the form keeps the window's look and is scaled below 6 points.
            EXPECT_LT(label->font.pointSizeF(), 6);
            continue;
        }
        double above = 0;
        for (const QString &line : form.lines) {
            // Each line must appear exactly once in the whole document.
            EXPECT_EQ(timesPrinted(document, line), 1) << line.toStdString();
            const TextOp *text = findText(document.page(0), line);
            ASSERT_NE(text, nullptr) << line.toStdString();
            // These lines may print no smaller than 6 points.
            EXPECT_GE(text->font.pointSizeF(), 6 - 1e-9) << line.toStdString();
            EXPECT_GT(text->box.top(), above) << line.toStdString() << " below the line before";
            // Each line starts in the left half of the page, and the lines follow each other from
            // top to bottom.
            EXPECT_LT(text->box.left(), document.pageWidth() / 2) << line.toStdString();
            above = text->box.top();
        }
    }
}

} // namespace
