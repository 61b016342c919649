/*
 * Builds refusal texts from a PostingResult's refusal kind, product name and shortfall;
 * purchaseChangeRefusalText puts cannotChangeText in front of the shortage or line text.
 */
#include "server/handlers/refusal_texts.h"

std::string saleShortageText(const PostingResult &refused) {
    return refused.productName + " 沒有足夠庫存, 欠" + std::to_string(refused.shortfall) + "件";
}

std::string purchaseChangeRefusalText(const PostingResult &refused) {
    if (refused.refusal == PostingRefusal::shortage) return std::string(cannotChangeText) + " " + saleShortageText(refused);
    if (refused.refusal == PostingRefusal::outOfRange) return std::string(cannotChangeText) + " " + lineRefusalText(refused);
    return cannotChangeText;
}

std::string shortageText(const PostingResult &refused) { return refused.productName + " 沒有足夠庫存"; }

std::string lineRefusalText(const PostingResult &refused) {
    // With an empty product name, the text starts with the reason alone, without a leading name
    // and space.
    const std::string subject = refused.productName.empty() ? std::string() : refused.productName + " ";
    if (refused.refusal == PostingRefusal::badQuantity) return subject + "數量必須大於零.";
    return subject + outOfRangeText;
}
