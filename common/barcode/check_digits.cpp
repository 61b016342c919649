#include "common/barcode/check_digits.h"

#include "common/barcode/barcode_error.h"

namespace {

int digitValue(char c) {
    if (c < '0' || c > '9')
        throw BarcodeError("'" + std::string(1, c) + "' is not a valid integer value");
    return c - '0';
}

// Sum of the digits weighted from the right, odd positions first.
int weightedSum(std::string_view digits, int oddWeight, int evenWeight) {
    int sum = 0;
    int position = 1;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, ++position)
        sum += digitValue(*it) * (position % 2 == 1 ? oddWeight : evenWeight);
    return sum;
}

}  // namespace

std::string CheckSumModulo10(std::string_view digits) {
    const int sum = weightedSum(digits, 3, 1);
    return std::string(digits) + static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::string checkSumWith(TCheckSumMethod method, std::string_view digits) {
    if (method == TCheckSumMethod::csmModulo10)
        return CheckSumModulo10(digits);
    return std::string(digits);
}

char msiCheckDigit(std::string_view digits) {
    // The digits at odd positions from the right form a number that is
    // doubled; the digits of the product join the digits at even positions.
    std::string oddNumber;
    int total = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int value = digitValue(digits[i]);
        if ((digits.size() - i) % 2 == 1)
            oddNumber += digits[i];
        else
            total += value;
    }
    // Double the odd-position number digit by digit, right to left.
    std::string doubled;
    int carry = 0;
    for (auto it = oddNumber.rbegin(); it != oddNumber.rend(); ++it) {
        const int value = (*it - '0') * 2 + carry;
        doubled += static_cast<char>('0' + value % 10);
        carry = value / 10;
    }
    if (carry)
        doubled += static_cast<char>('0' + carry);
    for (char c : doubled)
        total += c - '0';
    return static_cast<char>('0' + (10 - total % 10) % 10);
}

char addOnCheckDigit(std::string_view digits) {
    return static_cast<char>('0' + weightedSum(digits, 3, 9) % 10);
}

std::string expandUpcE(char numberSystem, std::string_view d) {
    const std::string s(d);
    std::string body;
    switch (d[5]) {
    case '0': case '1': case '2':
        body = s.substr(0, 2) + d[5] + "0000" + s.substr(2, 3);
        break;
    case '3':
        body = s.substr(0, 3) + "00000" + s.substr(3, 2);
        break;
    case '4':
        body = s.substr(0, 4) + "00000" + s.substr(4, 1);
        break;
    default:
        body = s.substr(0, 5) + "0000" + d[5];
        break;
    }
    return std::string(1, numberSystem) + body;
}
