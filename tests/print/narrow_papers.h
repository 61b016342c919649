#pragma once
// A list or report printed through its own window on the narrow papers the
// preview accepts (A6 either way, a custom 60 x 80 mm), each saved as a PDF
// and checked to keep every word on the paper. With QUILLO_SCREENSHOTS set,
// the pages are kept there as pictures ("paper-<name>-<paper>-<page>.png").
#include "client/shell/print/page_renderer.h"
#include "tests/print/paper_choice.h"
#include "tests/support/modal_script.h"
#include "tests/tools/pdf_text.h"
#include "tests/tools/tool_runner.h"

#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

struct NarrowPaper {
    const char *name;
    std::function<void(TPrintPreviewForm &)> choose;
};

inline std::vector<NarrowPaper> narrowPapers()
{
    return {{"A6", [](TPrintPreviewForm &form) { choosePaper(form, PaperA6, QPageLayout::Portrait); }},
            {"A6-landscape", [](TPrintPreviewForm &form) { choosePaper(form, PaperA6, QPageLayout::Landscape); }},
            {"60x80", [](TPrintPreviewForm &form) { chooseCustomPaper(form, 80, 60); }}};
}

// `print` opens the preview; the paper is picked in it and its pages are
// written to `pdf`. Every word that leaves the paper is a failure.
inline void printOnPaper(const std::function<void()> &print, const NarrowPaper &paper, const std::string &pdf,
                         const std::string &name)
{
    ModalScript script({[&](QWidget *modal) {
                            auto &preview = *qobject_cast<TPrintPreviewForm *>(modal);
                            paper.choose(preview);
                            ASSERT_TRUE(writePdf(QString::fromStdString(pdf), preview.document()));
                        },
                        ModalScript::pressKey(Qt::Key_Escape)});
    print();
    ASSERT_TRUE(script.ran());
    if (const char *pictures = std::getenv("QUILLO_SCREENSHOTS"))
        runTool({"pdftoppm", "-r", "100", "-png", pdf, std::string(pictures) + "/paper-" + name + "-" + paper.name});
    for (const PdfWord &word : wordsOffPaper(pdf, 0))
        ADD_FAILURE() << word.text << " leaves page " << word.page + 1 << " (" << word.left << "-" << word.right
                      << " pt)";
}
