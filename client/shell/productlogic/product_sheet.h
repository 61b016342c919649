#pragma once
// The product import sheet: the first sheet of a workbook, row 1 a title row,
// then one product a row until the first row whose category is blank:
//
//   A category name, B code, C barcode, D name, E description 1,
//   F description 2, G purchase cost, H onwards the opening stock at each
//   branch, in the order of the server's branch list.
//
// The sheet is read and checked whole before anything is stored: a row with
// no name, a cost or stock that is not a number, a branch column missing or
// one too many, or a barcode that stands twice in the sheet makes the sheet
// bad, and every such row is listed.
#include <cstdint>
#include <string>
#include <vector>

class TZelboExcel;

struct ProductSheetRow {
    int row = 0;  // sheet row, from 2
    std::string category;
    std::string id;
    std::string barcode;
    std::string name;
    std::string description1;
    std::string description2;
    float purchaseCost = 0;
    std::vector<std::int32_t> quantities;  // one per branch
};

struct BadProductRow {
    int row = 0;
    std::string reason;
};

struct ProductSheet {
    std::vector<ProductSheetRow> rows;
    std::vector<BadProductRow> bad;
};

ProductSheet readProductSheet(const TZelboExcel &book, int branchCount);

// "第<r>行: <reason>" for every bad row, one a line (long lists are cut).
std::string badProductRowsText(const std::vector<BadProductRow> &bad);
