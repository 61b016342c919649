#include "tests/tools/pdf_text.h"

#include "tests/tools/tool_runner.h"

std::vector<std::string> pdfTextPages(const std::string &pdf) {
    const std::string text = runTool({"pdftotext", "-layout", pdf, "-"}).output;
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t feed = text.find('\f'); feed != std::string::npos; feed = text.find('\f', start)) {
        pages.push_back(text.substr(start, feed - start));
        start = feed + 1;
    }
    return pages;
}
