// Big5 conversion both ways on any bytes: a text either converts or is
// refused, and what converts to UTF-8 converts back to Big5.
#include "common/core/big5.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    std::string utf8, big5;
    if (tryBig5ToUtf8(bytes, utf8) && !tryUtf8ToBig5(utf8, big5)) std::abort();
    tryUtf8ToBig5(bytes, big5);
    return 0;
}
