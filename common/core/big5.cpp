#include "common/core/big5.h"

#include <cerrno>
#include <iconv.h>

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
    return toBig5().convert(utf8, big5);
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
