/*
 * Arena of NUL-terminated copies held in a chain of blocks. The first block is embedded and 512
 * bytes long; each later block is sized to the text that needed it plus slack. reset rewinds to
 * the first block and keeps the chain; the destructor frees the heap blocks.
 */
#include "common/db/zelbo_buffer.h"

#include <cstring>
#include <stdexcept>

namespace {
constexpr std::int32_t firstBlockSize = 512;
// Room left in a new block beyond the text that caused it.
constexpr std::int64_t blockSlack = 1026;
const char emptyText[] = "";
}  // namespace

ZelboBlock::ZelboBlock(std::int32_t n) : data(new char[static_cast<std::size_t>(n)]), size(n) {}

zelboBuffer::zelboBuffer() : first_(firstBlockSize), current_(&first_) {}

zelboBuffer::~zelboBuffer() {
    ZelboBlock *block = first_.next;
    while (block) {
        ZelboBlock *following = block->next;
        delete block;
        block = following;
    }
}

const char *zelboBuffer::add(const char *text) {
    return text ? add(std::string_view(text)) : emptyText;
}

const char *zelboBuffer::add(std::string_view text) {
    if (text.empty()) return emptyText;
    const std::int64_t length = static_cast<std::int64_t>(text.size());
    // This keeps length + blockSlack within the int32 size of a new block.
    if (length + blockSlack > INT32_MAX) throw std::length_error("text too long for the string arena");
    // A block without room for the text and its NUL (strictly) is skipped,
    // never split.
    while (length + used_ + 1 >= current_->size) {
        // After reset, a reused block may be too small and is skipped; a new block is added only
        // at the end of the chain. A 2000-character text gets a 3026-byte block.
        if (!current_->next) current_->next = new ZelboBlock(static_cast<std::int32_t>(length + blockSlack));
        current_ = current_->next;
        used_ = 0;
    }
    char *copy = current_->data.get() + used_;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    used_ += static_cast<std::int32_t>(length + 1);
    return copy;
}

void zelboBuffer::reset() {
    current_ = &first_;
    used_ = 0;
}
