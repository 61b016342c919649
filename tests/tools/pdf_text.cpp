/*
 * Reads PDFs through pdftotext and pdfinfo, run by runTool, parsing their output as text. Page
 * text comes from the layout mode and word boxes from the -bbox listing. wordsOffPaper combines
 * those boxes with pdfinfo's page sizes. A tool that fails leaves empty output, so the results are
 * empty.
 */
#include "tests/tools/pdf_text.h"

#include "tests/tools/tool_runner.h"

#include <algorithm>
#include <sstream>
#include <utility>

std::vector<std::string> pdfTextPages(const std::string &pdf) {
    const std::string text = runTool({"pdftotext", "-layout", pdf, "-"}).output;
    std::vector<std::string> pages;
    std::size_t start = 0;
    // pdftotext ends each page with a form feed, so a page is the text before one; anything after
    // the last feed is not returned.
    for (std::size_t feed = text.find('\f'); feed != std::string::npos; feed = text.find('\f', start)) {
        pages.push_back(text.substr(start, feed - start));
        start = feed + 1;
    }
    return pages;
}

namespace {

double attribute(const std::string &element, const std::string &name) {
    const std::size_t at = element.find(name + "=\"");
    // stod reads the number at the start of the value and stops at the closing quote. A missing
    // attribute counts as 0.
    return at == std::string::npos ? 0 : std::stod(element.substr(at + name.size() + 2));
}

std::string unescaped(std::string text) {
    // &amp; comes last, so an escaped &amp;lt; becomes &lt; and not <.
    for (const auto &[entity, character] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"},
                                            {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, entity.size(), character);
    return text;
}

} // namespace

std::vector<PdfWord> pdfWords(const std::string &pdf) {
    const std::string html = runTool({"pdftotext", "-bbox", pdf, "-"}).output;
    std::vector<PdfWord> words;
    // Starts at -1, so the first <page element makes it 0, matching PdfWord's 0-based page.
    int page = -1;
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        if (html.compare(at, 6, "<page ") == 0) {
            ++page;
            continue;
        }
        if (html.compare(at, 6, "<word ") != 0)
            continue;
        // The attributes are read from the opening tag alone. The text is what lies between its >
        // and </word>.
        const std::size_t close = html.find('>', at);
        const std::size_t end = html.find("</word>", close);
        const std::string element = html.substr(at, close - at);
        words.push_back({page, attribute(element, "xMin"), attribute(element, "yMin"), attribute(element, "xMax"),
                         attribute(element, "yMax"), unescaped(html.substr(close + 1, end - close - 1))});
    }
    return words;
}

std::vector<PdfPageSize> pdfPageSizes(const std::string &pdf) {
    // "Page    1 size: 841.89 x 595.276 pts (A4)" and "Page    1 rot:  0", a page after another.
    std::istringstream lines(runTool({"pdfinfo", "-f", "1", "-l", "100000", pdf}).output);
    std::vector<PdfPageSize> sizes;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string page, what;
        int number = 0;
        if (!(words >> page >> number >> what) || page != "Page")
            continue;
        if (what == "size:") {
            PdfPageSize size;
            std::string by;
            words >> size.width >> by >> size.height;
            sizes.push_back(size);
        } else if (what == "rot:" && !sizes.empty()) {
            int rotation = 0;
            words >> rotation;
            // A page turned 90 or 270 degrees comes out of the printer with width and height
            // exchanged; 0 and 180 keep them.
            if (rotation % 180 != 0)
                std::swap(sizes.back().width, sizes.back().height);
        }
    }
    return sizes;
}

std::vector<PdfWord> wordsOffPaper(const std::string &pdf, double margin) {
    const std::vector<PdfPageSize> pages = pdfPageSizes(pdf);
    std::vector<PdfWord> off;
    for (const PdfWord &word : pdfWords(pdf)) {
        // A word whose page has no size line gets a 0 by 0 page. With a positive margin it is then
        // reported, since its left edge lies within the margin.
        const PdfPageSize page = std::size_t(word.page) < pages.size() ? pages[std::size_t(word.page)] : PdfPageSize{};
        if (word.left < margin || word.top < margin || word.right > page.width - margin ||
            word.bottom > page.height - margin)
            off.push_back(word);
    }
    return off;
}

bool wordsOverlap(const PdfWord &a, const PdfWord &b) {
    // Shared extents of half a point or less are ignored, so words that just touch do not count.
    // Example: boxes 10 to 20 and 19.6 to 30 share 0.4 and are not overlapping.
    constexpr double hair = 0.5;
    return a.page == b.page && std::min(a.right, b.right) - std::max(a.left, b.left) > hair &&
           std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > hair;
}
