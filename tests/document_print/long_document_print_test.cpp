// Purchase orders, sales orders (no delivery-note template) and transfers of
// 3 to 60 lines printed from their windows to PDF, read back word by word as
// pdftotext places them: nothing is drawn over anything, the header fields
// are on the first page, the totals follow the last line (right below it
// when they share its page), each row has one baseline, and a printout of
// more than one page numbers every page and names the document at the top of
// every page after the first (also at the line counts around a full first
// page). Another paper chosen in the preview lays the printout out again:
// every line once, nothing off the paper's printable area, each page's
// number below its last row. With QUILLO_SCREENSHOTS set, the pages
// are kept there as pictures ("paper-purchase-order-60-lines-<page>.png" and
// the like).
#include "client/documents/items/order_lines.h"
#include "client/documents/purchase/po_form.h"
#include "client/documents/sales/so_form.h"
#include "client/documents/transfers/shift_form.h"
#include "client/shell/print/page_renderer.h"
#include "client/shell/print/paper_sizes.h"
#include "client/shell/print/print_preview_form.h"
#include "tests/document_support/document_fixture.h"
#include "tests/print/paper_choice.h"
#include "tests/support/modal_script.h"
#include "tests/support/script_steps.h"
#include "tests/tools/pdf_text.h"
#include "tests/tools/tool_runner.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// A name as long as shops write them, 28 characters.
const QString longName = QStringLiteral("特級手工精選台灣高山烏龍茶葉禮盒裝三百公克附提袋及賀卡");

QString code(int line) { return QStringLiteral("P%1").arg(line, 3, 10, QLatin1Char('0')); }

QString lineName(int line) { return line % 7 == 3 ? longName : QStringLiteral("原子筆%1號").arg(line); }

// The date an order is printed with, and the day as its header shows it.
const QDateTime orderDate(QDate(2026, 3, 9), QTime(14, 5));
const char *const orderDay = "2026/03/09";

// An order line: oid, code, name, quantity, price, amount.
QStringList orderLine(int line) {
    const int quantity = line * 3;
    return {QString::number(1000 + line), code(line), lineName(line), QString::number(quantity), "12.50",
            briefNumber(quantity * 12.5)};
}

// A transfer line: oid, code, quantity, cost, name.
QStringList transferLine(int line) {
    return {QString::number(1000 + line), code(line), QString::number(line * 3), "7.34", lineName(line)};
}

std::vector<QStringList> linesOf(int count, QStringList (*line)(int)) {
    std::vector<QStringList> lines;
    for (int number = 1; number <= count; ++number) lines.push_back(line(number));
    return lines;
}

struct PrintCase {
    const char *window;
    int lines;
};

// A document window's printout as its PDF reads back.
struct Printout {
    std::vector<PdfWord> words;
    std::vector<std::string> pageTexts;      // spaces left out
    std::vector<std::string> headerTexts;    // the header fields, all on page 1
    std::string runningHead;                 // the title and number every later page carries
    QSizeF paperPoints;                      // the paper as the pages lay it out
    std::vector<PdfPageSize> pdfPages;       // each page's paper in the PDF
    bool shortPaper = false;                 // too short for the title and header on one page
};

const PdfWord *findWord(const std::vector<PdfWord> &words, const std::string &text) {
    const auto found = std::find_if(words.begin(), words.end(), [&](const PdfWord &word) { return word.text == text; });
    return found == words.end() ? nullptr : &*found;
}

const PdfWord *findStart(const std::vector<PdfWord> &words, const std::string &start) {
    const auto found =
        std::find_if(words.begin(), words.end(), [&](const PdfWord &word) { return word.text.rfind(start, 0) == 0; });
    return found == words.end() ? nullptr : &*found;
}

std::string withoutSpaces(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char ch) { return std::isspace((unsigned char)ch); }),
               text.end());
    return text;
}

class DocumentPrint : public DocumentWindowTest {
protected:
    // The window of that kind with its header filled and `lines` lines,
    // printed through its own 列印.
    Printout print(const std::string &window, int lines) {
        Printout printout;
        if (window == "purchase") {
            TPOForm form(nullptr);
            form.supplier->setText("大華文具有限公司");
            form.remark->setText("A-778812");
            form.remark2->setText("週五前到貨");
            form.employee->setText("陳美玲");
            form.id->setText("N000123");
            form.branch->addItem("北倉");
            form.transDate->setDateTime(orderDate);
            form.showLines(linesOf(lines, orderLine));
            printout.headerTexts = {"大華文具有限公司", "A-778812", "週五前到貨", "陳美玲", "N000123", "北倉", orderDay};
            printout.runningHead = "入貨單N000123";
            printed(printout, form, [&] { form.printActionExecute(); }, false, "purchase-order-" + std::to_string(lines));
        } else if (window == "sales") {
            TSOForm form(nullptr);
            form.customer->setText("永和興業股份有限公司");
            form.remark->setText("B-552201");
            form.employee->setText("林志明");
            form.id->setText("N000456");
            form.branch->addItem("北倉");
            form.transDate->setDateTime(orderDate);
            form.showLines(linesOf(lines, orderLine));
            form.saveButton->hide();  // a stored order, as its list opens it
            printout.headerTexts = {"永和興業股份有限公司", "B-552201", "林志明", "N000456", "北倉", orderDay};
            printout.runningHead = "出貨單N000456";
            printed(printout, form, [&] { form.printActionExecute(); }, true, "sales-order-" + std::to_string(lines));
        } else {
            TShiftForm form(nullptr);
            form.id->setText("T000789");
            form.employee->setText("王大同");
            form.from->addItem("北倉");
            form.to->addItem("南倉");
            form.showLines(linesOf(lines, transferLine));
            printout.headerTexts = {"T000789", "王大同", "北倉", "南倉"};
            printout.runningHead = "調貨單T000789";
            printed(printout, form, [&] { form.printActionExecute(); }, false, "transfer-" + std::to_string(lines));
        }
        return printout;
    }

    // What every printout of `lines` lines holds.
    static void expectSound(const Printout &printout, int lines) {
        const std::vector<PdfWord> &words = printout.words;
        ASSERT_FALSE(words.empty());
        for (std::size_t a = 0; a < words.size(); ++a)
            for (std::size_t b = a + 1; b < words.size(); ++b)
                EXPECT_FALSE(wordsOverlap(words[a], words[b]))
                    << "\"" << words[a].text << "\" and \"" << words[b].text << "\" on page " << words[a].page + 1;

        // On the first page; a paper too short for the header carries it on
        // over the pages before the first line.
        const PdfWord *firstLine = findWord(words, code(1).toStdString());
        ASSERT_NE(firstLine, nullptr);
        for (const std::string &header : printout.headerTexts) {
            const PdfWord *word = findWord(words, header);
            ASSERT_NE(word, nullptr) << header << " is not printed";
            if (printout.shortPaper)
                EXPECT_TRUE(word->page < firstLine->page || (word->page == firstLine->page && word->bottom <= firstLine->top))
                    << header;
            else
                EXPECT_EQ(word->page, 0) << header;
        }
        for (int line = 1; line <= lines; ++line) {
            const PdfWord *lineCode = findWord(words, code(line).toStdString());
            ASSERT_NE(lineCode, nullptr) << "line " << line;
            // One baseline per row: the code and the quantity of the line end at one height.
            for (const PdfWord &word : words)
                if (word.page == lineCode->page && word.text == std::to_string(line * 3) &&
                    std::abs(word.top - lineCode->top) < 6) {
                    EXPECT_NEAR(word.bottom, lineCode->bottom, 0.3) << "line " << line;
                }
        }

        const PdfWord *lastLine = findWord(words, code(lines).toStdString());
        const PdfWord *totals = findStart(words, "總數");
        ASSERT_NE(lastLine, nullptr);
        ASSERT_NE(totals, nullptr);
        EXPECT_TRUE(totals->page > lastLine->page || (totals->page == lastLine->page && totals->top >= lastLine->bottom))
            << "totals on page " << totals->page + 1 << " at " << totals->top << ", last line on page "
            << lastLine->page + 1 << " down to " << lastLine->bottom;
        const PdfWord *lineBefore = lines > 1 ? findWord(words, code(lines - 1).toStdString()) : nullptr;
        if (totals->page == lastLine->page && lineBefore && lineBefore->page == lastLine->page) {
            // Right below the last line, not where the window's empty rows end.
            const double pitch = lastLine->top - lineBefore->top;
            EXPECT_LT(totals->top - lastLine->bottom, 2 * pitch);
        }

        const int pages = int(printout.pageTexts.size());
        ASSERT_EQ(pages, words.back().page + 1);
        for (int page = 0; page < pages && pages > 1; ++page) {
            const std::string &text = printout.pageTexts[std::size_t(page)];
            const std::string number = "第" + std::to_string(page + 1) + "頁/共" + std::to_string(pages) + "頁";
            EXPECT_NE(text.find(number), std::string::npos) << "page " << page + 1 << " carries no number";
            if (page > 0) {
                EXPECT_NE(text.find(printout.runningHead), std::string::npos) << "page " << page + 1 << " names no document";
            }
        }
    }

    // What the employee does in the preview before the pages are read, and
    // the paper's name in the pictures' names.
    std::function<void(TPrintPreviewForm &)> paperStep;
    std::string paperName;
    QTemporaryDir folder;

private:
    // Prints the window through `print` and reads the preview's pages back
    // from a PDF. `print`: the window's own 列印 (the sales window tries its
    // delivery note first).
    void printed(Printout &printout, DocumentWindow &window, const std::function<void()> &print, bool saysWhyNoTemplate,
                 const std::string &name) {
        window.resize(900, 640);
        window.show();
        QString notice;
        std::unique_ptr<ModalScript> message;
        if (saysWhyNoTemplate) message = std::make_unique<ModalScript>(std::vector<ModalScript::Step>{readMessage(notice)});
        const QString pdf = folder.filePath("document.pdf");
        bool written = false;
        ModalScript preview({[&](QWidget *modal) {
            auto &form = *qobject_cast<TPrintPreviewForm *>(modal);
            if (paperStep) paperStep(form);
            const PageDocument &pages = form.document();
            printout.paperPoints = QSizeF(pages.pageWidth(), pages.pageHeight()) * 72 / pixelsPerInch;
            printout.shortPaper = pages.pageHeight() < millimetresToPixels(100);
            written = writePdf(pdf, pages);
            modal->close();
        }});
        print();
        window.hide();
        EXPECT_TRUE(written);
        if (const char *pictures = std::getenv("QUILLO_SCREENSHOTS"))
            runTool({"pdftoppm", "-r", "80", "-png", pdf.toStdString(), std::string(pictures) + "/paper-" + name + "-lines" + paperName});
        printout.words = pdfWords(pdf.toStdString());
        printout.pdfPages = pdfPageSizes(pdf.toStdString());
        for (const std::string &page : pdfTextPages(pdf.toStdString())) printout.pageTexts.push_back(withoutSpaces(page));
    }

};

class LongDocumentPrint : public DocumentPrint, public ::testing::WithParamInterface<PrintCase> {};

struct PaperCase {
    const char *name;
    int paper;  // in the preview's paper list
    QPageLayout::Orientation orientation;
    QSizeF custom;  // with PaperCustom: 寬度 x 高度 as typed, in mm
    // Narrow enough that the window scaled to it would shrink its text
    // below readable: every word must still come out at 6 pt or more.
    bool smallPaper = false;
};

// The paper chosen in the preview after the window printed on A4 portrait.
class PaperChange : public DocumentPrint, public ::testing::WithParamInterface<PaperCase> {
protected:
    static std::function<void(TPrintPreviewForm &)> paperOf(const PaperCase &paper) {
        return [paper](TPrintPreviewForm &preview) {
            if (paper.paper == PaperCustom)
                chooseCustomPaper(preview, paper.custom.height(), paper.custom.width());
            else
                choosePaper(preview, paper.paper, paper.orientation);
        };
    }

    // Every page of the PDF on the paper laid out, every line once, every
    // word inside the printable area (5 mm from each edge), each page's
    // number below everything else on its page.
    static void expectWhole(const Printout &printout, int lines) {
        ASSERT_EQ(printout.pdfPages.size(), printout.pageTexts.size());
        // Within a point: a listed paper goes out at its named size in whole points (A6: 297 x 420).
        for (const PdfPageSize &page : printout.pdfPages) {
            EXPECT_NEAR(page.width, printout.paperPoints.width(), 1);
            EXPECT_NEAR(page.height, printout.paperPoints.height(), 1);
        }
        const auto count = [&](const std::string &text) {
            return std::count_if(printout.words.begin(), printout.words.end(),
                                 [&](const PdfWord &word) { return word.text == text; });
        };
        // Once in each part of a grid split over the paper's width (the code
        // is a key column, repeated in every part), the same for every line.
        const long parts = count(code(1).toStdString());
        EXPECT_GE(parts, 1);
        for (int line = 1; line <= lines; ++line) {
            EXPECT_EQ(count(code(line).toStdString()), parts) << "line " << line;
            if (lineName(line) != longName) {
                EXPECT_EQ(count(lineName(line).toStdString()), count(lineName(1).toStdString())) << "line " << line;
                EXPECT_GE(count(lineName(line).toStdString()), 1) << "line " << line;
            }
        }
        const double margin = 5 * 72 / 25.4;
        const QSizeF paper = printout.paperPoints;
        for (const PdfWord &word : printout.words) {
            EXPECT_GE(word.left, margin) << word.text << " on page " << word.page + 1;
            EXPECT_GE(word.top, margin) << word.text << " on page " << word.page + 1;
            EXPECT_LE(word.right, paper.width() - margin) << word.text << " on page " << word.page + 1;
            EXPECT_LE(word.bottom, paper.height() - margin) << word.text << " on page " << word.page + 1;
        }
        const int pages = int(printout.pageTexts.size());
        for (int page = 0; page < pages && pages > 1; ++page) {
            // The number opens with "第"; it is the lowest text of its page.
            double numberTop = 0;
            for (const PdfWord &word : printout.words)
                if (word.page == page && word.text.rfind("第", 0) == 0) numberTop = std::max(numberTop, word.top);
            ASSERT_GT(numberTop, paper.height() / 2) << "page " << page + 1 << " carries no number at its foot";
            for (const PdfWord &word : printout.words)
                if (word.page == page && word.top < numberTop - 1) {
                    EXPECT_LE(word.bottom, numberTop) << word.text << " reaches the number of page " << page + 1;
                }
        }
    }
};

// Where the first page breaks (before a line, or only before the totals)
// depends on the paper and the window; the counts around a full first page
// are found from a 60-line printout of the same window.
class FullFirstPage : public LongDocumentPrint {};

} // namespace

TEST_P(LongDocumentPrint, NothingOverprintsHeaderOnPageOneTotalsAfterTheLastLine) {
    if (!toolAvailable("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    expectSound(print(GetParam().window, GetParam().lines), GetParam().lines);
}

TEST_P(FullFirstPage, PagesAreNumberedAndNamedWhereverThePageBreaks) {
    if (!toolAvailable("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::string window = GetParam().window;
    const Printout full = print(window, 60);
    int onFirstPage = 0;
    for (int line = 1; line <= 60; ++line)
        if (const PdfWord *word = findWord(full.words, code(line).toStdString()); word && word->page == 0) ++onFirstPage;
    ASSERT_GT(onFirstPage, 3);
    for (int lines = onFirstPage - 1; lines <= onFirstPage + 1; ++lines) {
        SCOPED_TRACE(std::to_string(lines) + " lines");
        expectSound(print(window, lines), lines);
    }
}

TEST_P(PaperChange, LaysTheOrderOutAgainWithEveryLineOnceAndNumberedPages) {
    if (!toolAvailable("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const PaperCase &paper = GetParam();
    paperStep = paperOf(paper);
    paperName = std::string("-") + paper.name;
    const struct {
        const char *window;
        int lines;
    } orders[] = {{"purchase", 38}, {"purchase", 60}, {"sales", 60}};
    for (const auto &order : orders) {
        SCOPED_TRACE(std::to_string(order.lines) + " lines of " + order.window + " on " + paper.name);
        const Printout printout = print(order.window, order.lines);
        expectSound(printout, order.lines);
        expectWhole(printout, order.lines);
        if (paper.smallPaper)
            for (const PdfWord &word : printout.words)
                EXPECT_GE(word.bottom - word.top, 5.9) << word.text << " on page " << word.page + 1;
        if (!paper.custom.isEmpty()) {
            // The page typed, height by width, whatever way round it is.
            EXPECT_NEAR(printout.paperPoints.width(), paper.custom.width() * 72 / 25.4, 0.5);
            EXPECT_NEAR(printout.paperPoints.height(), paper.custom.height() * 72 / 25.4, 0.5);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Papers, PaperChange,
                         ::testing::Values(PaperCase{"A4", PaperA4, QPageLayout::Portrait},
                                           PaperCase{"Letter", PaperLetter, QPageLayout::Portrait},
                                           PaperCase{"A5", PaperA5, QPageLayout::Portrait},
                                           PaperCase{"A4_landscape", PaperA4, QPageLayout::Landscape},
                                           PaperCase{"A5_landscape", PaperA5, QPageLayout::Landscape},
                                           // Sizes typed in, sideways ones too (A4, A5 and Letter turned).
                                           PaperCase{"custom_297x210", PaperCustom, QPageLayout::Portrait, {297, 210}},
                                           PaperCase{"custom_210x148", PaperCustom, QPageLayout::Portrait, {210, 148}},
                                           PaperCase{"custom_279_4x215_9", PaperCustom, QPageLayout::Portrait,
                                                     {279.4, 215.9}},
                                           PaperCase{"custom_210x297", PaperCustom, QPageLayout::Portrait, {210, 297}},
                                           PaperCase{"custom_60x80", PaperCustom, QPageLayout::Portrait, {60, 80}, true},
                                           PaperCase{"A6", PaperA6, QPageLayout::Portrait, {}, true},
                                           PaperCase{"A6_landscape", PaperA6, QPageLayout::Landscape, {}, true},
                                           // Short papers, wide ones too, and the smallest.
                                           PaperCase{"custom_80x60", PaperCustom, QPageLayout::Portrait, {80, 60}, true},
                                           PaperCase{"custom_297x80", PaperCustom, QPageLayout::Portrait, {297, 80}},
                                           PaperCase{"custom_297x50", PaperCustom, QPageLayout::Portrait, {297, 50}},
                                           PaperCase{"custom_50x50", PaperCustom, QPageLayout::Portrait, {50, 50}, true}),
                         [](const ::testing::TestParamInfo<PaperCase> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Documents, LongDocumentPrint,
                         ::testing::Values(PrintCase{"purchase", 3}, PrintCase{"purchase", 16},
                                           PrintCase{"purchase", 38}, PrintCase{"purchase", 39},
                                           PrintCase{"purchase", 40}, PrintCase{"purchase", 60},
                                           PrintCase{"sales", 3}, PrintCase{"sales", 16}, PrintCase{"sales", 38},
                                           PrintCase{"sales", 39}, PrintCase{"sales", 40}, PrintCase{"sales", 60},
                                           PrintCase{"transfer", 3}, PrintCase{"transfer", 16},
                                           PrintCase{"transfer", 38}, PrintCase{"transfer", 39},
                                           PrintCase{"transfer", 40}, PrintCase{"transfer", 60}),
                         [](const ::testing::TestParamInfo<PrintCase> &info) {
                             return std::string(info.param.window) + "_" + std::to_string(info.param.lines) + "_lines";
                         });

INSTANTIATE_TEST_SUITE_P(Documents, FullFirstPage,
                         ::testing::Values(PrintCase{"purchase", 0}, PrintCase{"sales", 0}, PrintCase{"transfer", 0}),
                         [](const ::testing::TestParamInfo<PrintCase> &info) { return std::string(info.param.window); });

// An order exported from its preview as csv holds its lines only: neither an
// empty row between lines nor the empty rows kept for entry, as saving
// skips them; the message counts the lines.
TEST_F(DocumentPrint, AnOrderExportedAsCsvLeavesItsEmptyRowsOut) {
    TPOForm form(nullptr);
    form.showLines({orderLine(1), {}, orderLine(3)});
    ASSERT_GT(form.rows(), 4) << "empty rows kept for entry after the lines";
    const QString csv = folder.filePath("order.csv");
    QString done;
    ModalScript preview({[&](QWidget *modal) {
        ModalScript notOpened({readMessage(done)});
        qobject_cast<TPrintPreviewForm *>(modal)->exportToFile(csv, ExportFormat::Csv);
        modal->close();
    }});
    form.printActionExecute();
    EXPECT_EQ(done, QString("2 個資料已成功輸出到%1, 開啟嗎?").arg(csv));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList written = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    const auto header = std::find_if(written.begin(), written.end(),
                                     [](const QString &row) { return row.startsWith("貨品編號,"); });
    ASSERT_NE(header, written.end()) << written.join(" | ").toStdString();
    const QStringList rows(header + 1, written.end());
    ASSERT_EQ(rows.size(), 2) << rows.join(" | ").toStdString();
    EXPECT_TRUE(rows[0].startsWith("P001,"));
    EXPECT_TRUE(rows[1].startsWith("P003,"));
}
