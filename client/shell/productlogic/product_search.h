#pragma once
// The condition of the product list's List request: the code, else the
// name, else the category (the first box that holds something), then the
// stock filter. Typed values are quoted (README, "Searching in lists").
#include <string>

struct ProductSearch {
    std::string code;      // "貨品編號:"
    std::string name;      // "貨品名稱:"
    std::string category;  // the chosen category's name; empty for "所有"
    enum class Stock { any, inStock, noStock } stock = Stock::any;
};

std::string productCondition(const ProductSearch &search);
