#pragma once
// String arena: texts that must outlive a request buffer are copied into
// blocks and all released together by reset (kept for reuse) or destruction.
#include <cstdint>
#include <memory>
#include <string_view>

struct ZelboBlock {
    explicit ZelboBlock(std::int32_t size);
    ZelboBlock(const ZelboBlock &) = delete;
    ZelboBlock &operator=(const ZelboBlock &) = delete;

    std::unique_ptr<char[]> data;
    std::int32_t size;
    ZelboBlock *next = nullptr;  // owned by the arena
};

class zelboBuffer {
public:
    zelboBuffer();
    ~zelboBuffer();
    zelboBuffer(const zelboBuffer &) = delete;
    zelboBuffer &operator=(const zelboBuffer &) = delete;

    // A NUL-terminated copy kept until reset or destruction. A null or empty
    // text gives one shared empty text that is not stored.
    const char *add(const char *text);
    const char *add(std::string_view text);
    // Makes every block reusable from the first; nothing is freed.
    void reset();

    std::int32_t used() const { return used_; }
    const ZelboBlock &first() const { return first_; }
    const ZelboBlock &current() const { return *current_; }

private:
    std::int32_t used_ = 0;
    ZelboBlock first_;
    ZelboBlock *current_;
};
