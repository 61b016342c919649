#include "common/records/rights_held.h"

#include "common/core/blank_text.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <memory>
#include <set>
#include <string>

namespace {

// Big5's user-defined rows (C6A1-C8FE) arrive as private-use characters
// (U+F6B1-U+F848), out of the skeleton's sight, while Big5 readers show some
// of them as letters, by one of two layouts: Cyrillic at C7B1 (C7BA reads
// as M, U+041C) or at C7F3 (the Hong Kong one, which also holds a few
// phonetic letters at the end of C8). Each run maps private-use characters
// onto consecutive letters.
struct LetterRun {
    char32_t first;
    char32_t last;
    char32_t letter;  // the letter of `first`
};
constexpr LetterRun big5LetterRuns[] = {
    {0xF75E, 0xF75F, 0x0414}, {0xF760, 0xF760, 0x0401}, {0xF761, 0xF767, 0x0416}, {0xF768, 0xF77A, 0x0423},
    {0xF77B, 0xF77B, 0x0451}, {0xF77C, 0xF795, 0x0436}, {0xF7A0, 0xF7A5, 0x0410}, {0xF7A6, 0xF7A6, 0x0401},
    {0xF7A7, 0xF7C6, 0x0416}, {0xF7C7, 0xF7C7, 0x0451}, {0xF7C8, 0xF7E1, 0x0436}, {0xF83F, 0xF83F, 0x0283},
    {0xF840, 0xF840, 0x0250}, {0xF841, 0xF841, 0x025B}, {0xF842, 0xF842, 0x0254}, {0xF843, 0xF843, 0x0275},
    {0xF844, 0xF844, 0x0153}, {0xF845, 0xF845, 0x00F8}, {0xF846, 0xF846, 0x014B}, {0xF847, 0xF847, 0x028A},
    {0xF848, 0xF848, 0x026A},
};

// Vertical strokes that read as the line of an I but that neither the
// confusables nor NFKC take there: box drawing lines, and vertical
// presentation forms that NFKC would turn into dashes.
constexpr char32_t verticalStrokes[] = {0x2502, 0x2503, 0x23D0, 0x4E28, 0xFE31, 0xFE33, 0xFFE8};

char32_t readingOf(char32_t c) {
    for (const LetterRun &run : big5LetterRuns)
        if (c >= run.first && c <= run.last) return run.letter + (c - run.first);
    for (const char32_t stroke : verticalStrokes)
        if (c == stroke) return U'|';
    return c;
}

// The id as it reads: Big5's private-use letters in the letters they show
// as, vertical strokes as lines, compatibility forms folded (NFKC: full-width
// letters and digits, the full-width vertical line), blanks around it
// dropped.
std::string asItReads(std::string_view id) {
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(id.data(), std::int32_t(id.size())));
    icu::UnicodeString read;
    for (std::int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        read.append(static_cast<UChar32>(readingOf(static_cast<char32_t>(text.char32At(i)))));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfkc = icu::Normalizer2::getNFKCInstance(status);
    if (U_SUCCESS(status)) {
        icu::UnicodeString folded = nfkc->normalize(read, status);
        if (U_SUCCESS(status)) read = folded;
    }
    std::string utf8;
    read.toUTF8String(utf8);
    return std::string(withoutSurroundingBlanks(utf8));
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
    const std::string read = asItReads(id);
    return lowerCase(read) == folded || looksLikeAdministratorToTheEye(read);
}
