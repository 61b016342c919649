/*
 * Turns the lines of a purchase order into a label plan, one pass in line order. Each line asks
 * the lookup for its product and asks prepareLabelBarcode about the product's code. A line with no
 * product, an unmarked product, or a count of zero or less drops out silently. A quantity that is
 * not a number, or a code the symbology refuses, is named in skipped and gets no labels.
 */
#include "client/documents/label_sheet/order_label_plan.h"

#include "client/documents/label_sheet/label_symbology.h"
#include "common/core/blank_text.h"
#include "common/core/quantity_text.h"

namespace {

// A blank barcode leaves out the bracketed code, so a product with none reads "<name>: <reason>".
std::string skippedText(const Product &product, const std::string &reason) {
    if (isBlankText(product.barcode)) return product.name + ": " + reason;
    return product.name + " (" + product.barcode + "): " + reason;
}

}  // namespace

int OrderLabelPlan::labelCount() const {
    int total = 0;
    for (const ProductLabels &product : products) total += product.count;
    return total;
}

OrderLabelPlan planOrderLabels(const std::vector<LabelOrderLine> &lines, TBarcodeType type,
                               const ProductLookup &lookup) {
    OrderLabelPlan plan;
    for (const LabelOrderLine &line : lines) {
        if (line.productOid <= 0) continue;
        const std::optional<Product> product = lookup(line.productOid);
        if (!product || !product->printBarcode) continue;
        plan.anyMarked = true;
        const std::optional<std::int32_t> count = parseQuantityText(line.quantityText);
        if (!count) {
            plan.skipped.push_back(skippedText(*product, "數量 '" + line.quantityText + "' 不是數字."));
            continue;
        }
        // A count of zero or less is not listed as skipped, yet anyMarked is already set, so such
        // an order still counts as having marked products.
        if (*count <= 0) continue;
        const PreparedBarcode prepared = prepareLabelBarcode(type, product->barcode);
        if (!prepared.accepted) {
            plan.skipped.push_back(skippedText(*product, prepared.message));
            continue;
        }
        plan.products.push_back(
            {product->barcode, product->name, product->description1, product->description2, *count});
    }
    return plan;
}
