#pragma once
// The line grid of a document window as the item entry sees it: texts in
// rows and columns, row 0 the header, lines in rows 1 .. rows() - 1. Each
// document window lends its grid through this interface.
#include <QString>

class ItemLineTable {
public:
    virtual ~ItemLineTable() = default;
    virtual int rows() const = 0;
    virtual QString cell(int row, int column) const = 0;
    virtual void setCell(int row, int column, const QString &text) = 0;
    // Adds an empty row after the last and returns its index.
    virtual int appendEmptyRow() = 0;
};
