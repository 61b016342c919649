#pragma once
// The text of a PDF as pdftotext reads it (what a customer gets when copying
// or searching), one string per page, laid out as on the paper.
#include <string>
#include <vector>

std::vector<std::string> pdfTextPages(const std::string &pdf);
