#pragma once
// The product import sheet: the first sheet of a workbook, row 1 a title row,
// then one product a row until the first row whose category is blank:
//
//   A category name, B code, C barcode, D name, E description 1,
//   F description 2, G purchase cost, H onwards the opening stock at each
//   branch, in the order of the server's branch list.
//
// The sheet is read and checked whole before anything is stored: a row with
// no name, a text that cannot be sent (no Big5 form), a cost that is not a
// number or out of the range the server keeps, a stock that is not a whole
// number, a branch column missing or one too many, or a row that another
// row of the sheet would be taken for (see ProductRowKey) makes the sheet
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

// How a row is recognised among the stored products, so that a second
// import of a sheet skips what the first one stored: by its barcode; a row
// without one by its code among the products without a barcode; a row with
// neither by its name among the products without a barcode.
struct ProductRowKey {
    enum class By { barcode, code, name } by;
    std::string value;
};
ProductRowKey productRowKey(const ProductSheetRow &row);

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
