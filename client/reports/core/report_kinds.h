#pragma once
// The reports the client windows show.
enum class Report {
    none,
    salesAmount,       // SO_A
    salesQuantity,     // SO_Q
    purchaseAmount,    // PO_A
    stockValue,        // STOCK
    branchSales,       // B_SO
    branchStock,       // B_STOCK
    branchLack,        // B_LACK
    idleStock,         // B_NOACTION
    supplierPurchases, // SUPPLIER
    productMovement,   // B_PRODUCT
    productSales,      // SO_PRODUCT
};
