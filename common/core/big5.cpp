#include "common/core/big5.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <memory>
#include <mutex>

namespace {

// One converter per thread and direction: iconv descriptors are not
// thread-safe, and opening one per call costs more than the conversion.
class Converter {
public:
    Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool convert(std::string_view in, std::string &out) {
        out.clear();
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (in.empty()) return true;
        out.resize(in.size() * 2 + 8);
        char *src = const_cast<char *>(in.data());
        size_t srcLeft = in.size();
        size_t done = 0;
        while (srcLeft > 0) {
            char *dst = out.data() + done;
            size_t dstLeft = out.size() - done;
            size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            done = out.size() - dstLeft;
            if (rc != static_cast<size_t>(-1)) {
                if (rc > 0) return false;  // irreversible: something was replaced
                continue;
            }
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            return false;  // EILSEQ or EINVAL: invalid or cut-off sequence
        }
        char *dst = out.data() + done;
        size_t dstLeft = out.size() - done;
        if (iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1)) return false;
        out.resize(out.size() - dstLeft);
        return true;
    }

private:
    iconv_t cd_;
};

Converter &toUtf8() {
    thread_local Converter c("UTF-8", "CP950");
    return c;
}

Converter &toBig5() {
    thread_local Converter c("CP950", "UTF-8");
    return c;
}

bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// The CP950 form of each character of the Basic Multilingual Plane, learnt
// from iconv itself one block of 256 code points at a time when a block is
// first needed: the converter is stateless, so a text's form is its
// characters' forms side by side, and iconv's per-call overhead dwarfs the
// work for the short names of a list row. 0 means "ask iconv" (no form, or
// one iconv only gives with a replacement), so errors stay iconv's own.
class Big5Forms {
public:
    // 0, a single byte (below 0x100) or a lead and a trail byte.
    std::uint16_t formOf(std::uint32_t codePoint) {
        const std::uint16_t *block = blocks_[codePoint >> 8].load(std::memory_order_acquire);
        if (!block) block = learn(codePoint >> 8);
        return block[codePoint & 0xFF];
    }

private:
    const std::uint16_t *learn(std::uint32_t blockIndex) {
        std::lock_guard guard(learning_);
        if (const std::uint16_t *block = blocks_[blockIndex].load(std::memory_order_relaxed)) return block;
        auto forms = std::make_unique<std::uint16_t[]>(256);
        Converter encoder("CP950", "UTF-8");
        std::string form;
        for (std::uint32_t low = 0; low < 256; ++low) {
            const std::uint32_t codePoint = blockIndex << 8 | low;
            forms[low] = 0;
            if (codePoint < 0x80 || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) continue;
            if (!encoder.convert(utf8Of(codePoint), form)) continue;
            const auto first = static_cast<unsigned char>(form[0]);
            if (form.size() == 1 && first != 0) forms[low] = first;
            else if (form.size() == 2 && first >= 0x81)
                forms[low] = static_cast<std::uint16_t>(first << 8 | static_cast<unsigned char>(form[1]));
        }
        owned_[blockIndex] = std::move(forms);
        blocks_[blockIndex].store(owned_[blockIndex].get(), std::memory_order_release);
        return owned_[blockIndex].get();
    }

    static std::string utf8Of(std::uint32_t codePoint) {
        if (codePoint < 0x800)
            return {static_cast<char>(0xC0 | codePoint >> 6), static_cast<char>(0x80 | (codePoint & 0x3F))};
        return {static_cast<char>(0xE0 | codePoint >> 12), static_cast<char>(0x80 | (codePoint >> 6 & 0x3F)),
                static_cast<char>(0x80 | (codePoint & 0x3F))};
    }

    std::array<std::atomic<const std::uint16_t *>, 256> blocks_{};
    std::array<std::unique_ptr<std::uint16_t[]>, 256> owned_;
    std::mutex learning_;
};

Big5Forms &big5Forms() {
    static Big5Forms forms;
    return forms;
}

// Two- and three-byte UTF-8 only (well formed, shortest form, no
// surrogates); false for anything else, which iconv then judges.
bool encodeKnownForms(std::string_view utf8, std::string &big5) {
    big5.clear();
    big5.reserve(utf8.size());
    Big5Forms &forms = big5Forms();
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            big5 += static_cast<char>(lead);
            ++i;
            continue;
        }
        std::uint32_t codePoint;
        std::size_t length;
        if (lead >= 0xC2 && lead <= 0xDF) {
            codePoint = lead & 0x1F;
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            codePoint = lead & 0x0F;
            length = 3;
        } else {
            return false;
        }
        if (utf8.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = codePoint << 6 | (next & 0x3F);
        }
        if (length == 3 && (codePoint < 0x800 || (codePoint >= 0xD800 && codePoint <= 0xDFFF))) return false;
        const std::uint16_t form = forms.formOf(codePoint);
        if (form == 0) return false;
        if (form > 0xFF) big5 += static_cast<char>(form >> 8);
        big5 += static_cast<char>(form & 0xFF);
        i += length;
    }
    return true;
}

}  // namespace

bool tryBig5ToUtf8(std::string_view big5, std::string &utf8) {
    if (isAscii(big5)) {
        utf8.assign(big5);
        return true;
    }
    return toUtf8().convert(big5, utf8);
}

bool tryUtf8ToBig5(std::string_view utf8, std::string &big5) {
    if (isAscii(utf8)) {
        big5.assign(utf8);
        return true;
    }
    return encodeKnownForms(utf8, big5) || toBig5().convert(utf8, big5);
}

std::string big5ToUtf8(std::string_view big5) {
    std::string out;
    if (!tryBig5ToUtf8(big5, out)) throw TextConversionError("invalid Big5 text");
    return out;
}

std::string utf8ToBig5(std::string_view utf8) {
    std::string out;
    if (!tryUtf8ToBig5(utf8, out)) throw TextConversionError("text has no Big5 form");
    return out;
}
