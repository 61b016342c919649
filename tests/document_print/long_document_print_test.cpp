// Purchase orders, sales orders (no delivery-note template) and transfers of
// 16, 39 and 60 lines printed from their windows to PDF, read back word by
// word as pdftotext places them: nothing is drawn over anything, the header
// fields are on the first page, the totals follow the last line. With
// QUILLO_SCREENSHOTS set, the pages are kept there as pictures
// ("paper-purchase-order-60-lines-<page>.png" and the like).
#include "client/documents/items/order_lines.h"
#include "client/documents/purchase/po_form.h"
#include "client/documents/sales/so_form.h"
#include "client/documents/transfers/shift_form.h"
#include "client/shell/print/page_renderer.h"
#include "client/shell/print/print_preview_form.h"
#include "tests/document_support/document_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/script_steps.h"
#include "tests/tools/pdf_text.h"
#include "tests/tools/tool_runner.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// A name as long as shops write them, 28 characters.
const QString longName = QStringLiteral("特級手工精選台灣高山烏龍茶葉禮盒裝三百公克附提袋及賀卡");

QString code(int line) { return QStringLiteral("P%1").arg(line, 3, 10, QLatin1Char('0')); }

QString lineName(int line) { return line % 7 == 3 ? longName : QStringLiteral("原子筆%1號").arg(line); }

// An order line: oid, code, name, quantity, price, amount.
QStringList orderLine(int line) {
    const int quantity = line * 3;
    return {QString::number(1000 + line), code(line), lineName(line), QString::number(quantity), "12.50",
            lineAmountText(QString::number(quantity), "12.50")};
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

class LongDocumentPrint : public DocumentWindowTest, public ::testing::WithParamInterface<PrintCase> {
protected:
    // Prints the window through its 列印 and saves the preview's pages as a PDF.
    // `print`: the window's own 列印 (the sales window tries its delivery note first).
    std::vector<PdfWord> printed(DocumentWindow &window, const std::function<void()> &print, bool saysWhyNoTemplate,
                                 const std::string &document) {
        window.resize(900, 640);
        window.show();
        QString notice;
        std::unique_ptr<ModalScript> message;
        if (saysWhyNoTemplate) message = std::make_unique<ModalScript>(std::vector<ModalScript::Step>{readMessage(notice)});
        const QString pdf = folder.filePath("document.pdf");
        bool written = false;
        ModalScript preview({[&](QWidget *modal) {
            written = writePdf(pdf, qobject_cast<TPrintPreviewForm *>(modal)->document());
            modal->close();
        }});
        print();
        window.hide();
        EXPECT_TRUE(written);
        if (const char *pictures = std::getenv("QUILLO_SCREENSHOTS"))
            runTool({"pdftoppm", "-r", "80", "-png", pdf.toStdString(),
                     std::string(pictures) + "/paper-" + document + "-" + std::to_string(GetParam().lines) + "-lines"});
        return pdfWords(pdf.toStdString());
    }

    QTemporaryDir folder;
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

} // namespace

TEST_P(LongDocumentPrint, NothingOverprintsHeaderOnPageOneTotalsAfterTheLastLine) {
    if (!toolAvailable("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const PrintCase c = GetParam();
    const std::string window = c.window;
    std::vector<std::string> headerTexts;
    std::vector<PdfWord> words;
    if (window == "purchase") {
        TPOForm form(nullptr);
        form.supplier->setText("大華文具有限公司");
        form.remark->setText("A-778812");
        form.remark2->setText("週五前到貨");
        form.employee->setText("陳美玲");
        form.id->setText("N000123");
        form.branch->addItem("北倉");
        form.showLines(linesOf(c.lines, orderLine));
        headerTexts = {"大華文具有限公司", "A-778812", "週五前到貨", "陳美玲", "N000123", "北倉"};
        words = printed(form, [&] { form.printActionExecute(); }, false, "purchase-order");
    } else if (window == "sales") {
        TSOForm form(nullptr);
        form.customer->setText("永和興業股份有限公司");
        form.remark->setText("B-552201");
        form.employee->setText("林志明");
        form.id->setText("N000456");
        form.branch->addItem("北倉");
        form.showLines(linesOf(c.lines, orderLine));
        form.saveButton->hide();  // a stored order, as its list opens it
        headerTexts = {"永和興業股份有限公司", "B-552201", "林志明", "N000456", "北倉"};
        words = printed(form, [&] { form.printActionExecute(); }, true, "sales-order");
    } else {
        TShiftForm form(nullptr);
        form.id->setText("T000789");
        form.employee->setText("王大同");
        form.from->addItem("北倉");
        form.to->addItem("南倉");
        form.showLines(linesOf(c.lines, transferLine));
        headerTexts = {"T000789", "王大同", "北倉", "南倉"};
        words = printed(form, [&] { form.printActionExecute(); }, false, "transfer");
    }
    ASSERT_FALSE(words.empty());

    for (std::size_t a = 0; a < words.size(); ++a)
        for (std::size_t b = a + 1; b < words.size(); ++b)
            EXPECT_FALSE(wordsOverlap(words[a], words[b]))
                << "\"" << words[a].text << "\" and \"" << words[b].text << "\" on page " << words[a].page + 1;

    for (const std::string &header : headerTexts) {
        const PdfWord *word = findWord(words, header);
        ASSERT_NE(word, nullptr) << header << " is not printed";
        EXPECT_EQ(word->page, 0) << header;
    }
    for (int line = 1; line <= c.lines; ++line)
        EXPECT_NE(findWord(words, code(line).toStdString()), nullptr) << "line " << line;

    const PdfWord *lastLine = findWord(words, code(c.lines).toStdString());
    const PdfWord *totals = findStart(words, "總數");
    ASSERT_NE(lastLine, nullptr);
    ASSERT_NE(totals, nullptr);
    EXPECT_TRUE(totals->page > lastLine->page || (totals->page == lastLine->page && totals->top >= lastLine->bottom))
        << "totals on page " << totals->page + 1 << " at " << totals->top << ", last line on page "
        << lastLine->page + 1 << " down to " << lastLine->bottom;
    const int pages = words.back().page + 1;
    if (pages > 1) {
        EXPECT_NE(findWord(words, "第"), nullptr) << "pages that run on carry their number";
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, LongDocumentPrint,
                         ::testing::Values(PrintCase{"purchase", 16}, PrintCase{"purchase", 39},
                                           PrintCase{"purchase", 60}, PrintCase{"sales", 16}, PrintCase{"sales", 39},
                                           PrintCase{"sales", 60}, PrintCase{"transfer", 16},
                                           PrintCase{"transfer", 39}, PrintCase{"transfer", 60}),
                         [](const ::testing::TestParamInfo<PrintCase> &info) {
                             return std::string(info.param.window) + "_" + std::to_string(info.param.lines) + "_lines";
                         });
