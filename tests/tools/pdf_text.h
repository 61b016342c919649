#pragma once
// The text of a PDF as pdftotext reads it (what a customer gets when copying
// or searching), one string per page, laid out as on the paper.
#include <string>
#include <vector>

std::vector<std::string> pdfTextPages(const std::string &pdf);

// A word as `pdftotext -bbox` places it: its page (0-based) and its box in
// points from the page's top-left corner.
struct PdfWord {
    int page = 0;
    double left = 0, top = 0, right = 0, bottom = 0;
    std::string text;
};

std::vector<PdfWord> pdfWords(const std::string &pdf);

// The size of each page in points, as it comes out of the printer (pdfinfo,
// a page's rotation applied).
struct PdfPageSize {
    double width = 0, height = 0;
};

std::vector<PdfPageSize> pdfPageSizes(const std::string &pdf);

// The words of the PDF that reach closer than `margin` points to an edge of
// their page.
std::vector<PdfWord> wordsOffPaper(const std::string &pdf, double margin);

// True when the boxes of two words cover a common area (more than a hair).
bool wordsOverlap(const PdfWord &a, const PdfWord &b);
