#pragma once
// A list, report or message printed through its own window on the papers the
// preview accepts (A6 either way, custom sizes down to 50 x 50 mm, short and
// wide ones, landscape sizes typed in 高度 and 寬度), each saved as a PDF and
// checked: every page the size chosen, every word on the paper and above the
// page number. With QUILLO_SCREENSHOTS set, the pages are kept there as
// pictures ("paper-<name>-<paper>-<page>.png") beside the PDF.
#include "client/shell/print/page_renderer.h"
#include "tests/print/paper_choice.h"
#include "tests/support/modal_script.h"
#include "tests/tools/pdf_text.h"
#include "tests/tools/tool_runner.h"

#include <QSizeF>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

struct NarrowPaper {
    const char *name;
    std::function<void(TPrintPreviewForm &)> choose;
    // The page as it must come out, width x height; empty: whichever way
    // round the window prints.
    QSizeF millimetres;
};

// 高度 and 寬度 typed after picking 自定.
inline NarrowPaper typedPaper(const char *name, double height, double width)
{
    return {name, [height, width](TPrintPreviewForm &form) { chooseCustomPaper(form, height, width); },
            QSizeF(width, height)};
}

inline std::vector<NarrowPaper> narrowPapers()
{
    return {{"A6", [](TPrintPreviewForm &form) { choosePaper(form, PaperA6, QPageLayout::Portrait); }, {105, 148}},
            {"A6-landscape", [](TPrintPreviewForm &form) { choosePaper(form, PaperA6, QPageLayout::Landscape); },
             {148, 105}},
            typedPaper("60x80", 80, 60)};
}

// The narrow papers, then short, wide, the smallest, and landscape sizes typed in.
inline std::vector<NarrowPaper> everyPaper()
{
    std::vector<NarrowPaper> papers = narrowPapers();
    papers.push_back(typedPaper("80x60", 60, 80));
    papers.push_back(typedPaper("297x80", 80, 297));
    papers.push_back(typedPaper("50x50", 50, 50));
    papers.push_back(typedPaper("typed-297x210", 210, 297));
    papers.push_back(typedPaper("typed-148x105", 105, 148));
    return papers;
}

// The size of text in points, read from a word's height in the PDF (the
// Ming face's ascent and descent make up its em).
inline double pointsOf(const PdfWord &word) { return word.bottom - word.top; }

// What the PDF of a printout holds.
struct PaperPrintout {
    std::vector<PdfWord> words;
    int pages = 0;
};

// `print` opens the preview; the paper is picked in it (`paper.choose`, none:
// as the window prints) and its pages are written to `pdf`. A page of
// another size, a word that leaves the paper or reaches the page's number
// is a failure.
inline PaperPrintout printOnPaper(const std::function<void()> &print, const NarrowPaper &paper,
                                  const std::string &pdf, const std::string &name)
{
    ModalScript script({[&](QWidget *modal) {
                            auto &preview = *qobject_cast<TPrintPreviewForm *>(modal);
                            if (paper.choose)
                                paper.choose(preview);
                            ASSERT_TRUE(writePdf(QString::fromStdString(pdf), preview.document()));
                        },
                        ModalScript::pressKey(Qt::Key_Escape)});
    print();
    EXPECT_TRUE(script.ran());
    if (const char *pictures = std::getenv("QUILLO_SCREENSHOTS")) {
        const std::string kept = std::string(pictures) + "/paper-" + name + "-" + paper.name;
        runTool({"pdftoppm", "-r", "100", "-png", pdf, kept});
        runTool({"cp", pdf, kept + ".pdf"});
    }
    PaperPrintout printout{pdfWords(pdf), 0};
    const std::vector<PdfPageSize> sizes = pdfPageSizes(pdf);
    printout.pages = int(sizes.size());
    if (!paper.millimetres.isEmpty())
        for (std::size_t page = 0; page < sizes.size(); ++page) {
            // Within a point: a listed paper goes out at its size in whole points (A6: 297 x 420).
            EXPECT_NEAR(sizes[page].width, paper.millimetres.width() * 72 / 25.4, 1) << "page " << page + 1;
            EXPECT_NEAR(sizes[page].height, paper.millimetres.height() * 72 / 25.4, 1) << "page " << page + 1;
        }
    for (const PdfWord &word : wordsOffPaper(pdf, 0))
        ADD_FAILURE() << word.text << " leaves page " << word.page + 1 << " (" << word.left << "-" << word.right
                      << " x " << word.top << "-" << word.bottom << " pt)";
    // The number ("第 n 頁 / 共 m 頁") is the foot: everything above it ends above it.
    for (int page = 0; page < printout.pages; ++page) {
        double numberTop = -1;
        for (const PdfWord &word : printout.words)
            if (word.page == page && word.text == "共")
                numberTop = std::max(numberTop, word.top);
        if (numberTop < 0)
            continue;
        for (const PdfWord &word : printout.words)
            if (word.page == page && word.top < numberTop - 1 && word.bottom > numberTop)
                ADD_FAILURE() << word.text << " reaches the number of page " << page + 1;
    }
    return printout;
}

// Every word that `counts` is at least `points` high.
inline void expectReadable(const PaperPrintout &printout, double points,
                           const std::function<bool(const PdfWord &)> &counts = {})
{
    for (const PdfWord &word : printout.words)
        if ((!counts || counts(word)) && pointsOf(word) < points)
            ADD_FAILURE() << word.text << " on page " << word.page + 1 << " is " << pointsOf(word) << " pt high";
}

// How often a word reads exactly `text`.
inline long timesWord(const PaperPrintout &printout, const std::string &text)
{
    return std::count_if(printout.words.begin(), printout.words.end(),
                         [&](const PdfWord &word) { return word.text == text; });
}
