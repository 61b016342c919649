#include "common/records/rights_held.h"

#include "common/core/blank_text.h"

#include <unicode/uspoof.h>

#include <memory>
#include <set>
#include <string>

namespace {

// The id with full-width Latin letters (U+FF21-U+FF3A, U+FF41-U+FF5A, which
// Big5 carries) in their ASCII twins; every other byte stays.
std::string withAsciiLetters(std::string_view id) {
    std::string ascii;
    for (std::size_t i = 0; i < id.size(); ++i) {
        char c = id[i];
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(id[i + k]); };
        if (i + 2 < id.size() && byte(0) == 0xEF && byte(1) == 0xBC && byte(2) >= 0xA1 && byte(2) <= 0xBA) {
            c = static_cast<char>('A' + (byte(2) - 0xA1));
            i += 2;
        } else if (i + 2 < id.size() && byte(0) == 0xEF && byte(1) == 0xBD && byte(2) >= 0x81 && byte(2) <= 0x9A) {
            c = static_cast<char>('a' + (byte(2) - 0x81));
            i += 2;
        }
        ascii += c;
    }
    return ascii;
}

// The id with its ASCII letters in lower case.
std::string lowerCase(std::string text) {
    for (char &c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

struct SpoofCheckerCloser {
    void operator()(USpoofChecker *checker) const { uspoof_close(checker); }
};
using SpoofChecker = std::unique_ptr<USpoofChecker, SpoofCheckerCloser>;

// What the text looks like (Unicode's confusables skeleton, UTS #39): texts
// with one skeleton look alike, whatever scripts their letters come from
// (Greek Alpha and Latin A). Empty when ICU cannot tell.
std::string skeleton(const USpoofChecker *checker, std::string_view text) {
    std::string result(text.size() * 4 + 16, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const std::int32_t length = uspoof_getSkeletonUTF8(checker, 0, text.data(), std::int32_t(text.size()),
                                                           result.data(), std::int32_t(result.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            result.assign(std::size_t(length) + 1, '\0');
            continue;
        }
        if (U_FAILURE(status)) return {};
        result.resize(std::size_t(length));
        return result;
    }
    return {};
}

// The skeletons of ADMIN in every mix of letter cases.
std::set<std::string> administratorSkeletons(const USpoofChecker *checker) {
    std::set<std::string> skeletons;
    const std::string lower = lowerCase(std::string(administratorId));
    for (unsigned mix = 0; mix < (1u << lower.size()); ++mix) {
        std::string variant = lower;
        for (std::size_t i = 0; i < variant.size(); ++i)
            if (mix & (1u << i)) variant[i] = static_cast<char>(variant[i] - 'a' + 'A');
        skeletons.insert(skeleton(checker, variant));
    }
    skeletons.erase(std::string());
    return skeletons;
}

// True for an id spelled with letters that only look like ADMIN's, such as
// Greek or Cyrillic capitals ("ΑDΜΙΝ").
bool looksLikeAdministratorToTheEye(std::string_view id) {
    struct Confusables {
        SpoofChecker checker;
        std::set<std::string> administrator;
    };
    static const Confusables confusables = [] {
        UErrorCode status = U_ZERO_ERROR;
        SpoofChecker checker(uspoof_open(&status));
        if (U_FAILURE(status)) checker.reset();
        std::set<std::string> administrator;
        if (checker) administrator = administratorSkeletons(checker.get());
        return Confusables{std::move(checker), std::move(administrator)};
    }();
    if (!confusables.checker) return false;
    const std::string shape = skeleton(confusables.checker.get(), id);
    return !shape.empty() && confusables.administrator.count(shape) > 0;
}

}  // namespace

bool looksLikeAdministratorId(std::string_view id) {
    static const std::string folded = lowerCase(std::string(administratorId));
    const std::string ascii = withAsciiLetters(withoutSurroundingBlanks(id));
    return lowerCase(ascii) == folded || looksLikeAdministratorToTheEye(ascii);
}
