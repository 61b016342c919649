#pragma once
// Which stored line of a document each sent line of its update keeps: the
// stored line's index, or -1 for a line posted anew (new, or changed). A
// stored line no sent line keeps is reversed. Both matchings run in linear
// time over flat arrays of ints: a few bytes a line however large the order.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Without names from the client: a sent line keeps the first stored line
// like it (`same`) that no earlier sent line kept. Against another branch
// nothing is kept. `hash` must respect `same`.
template <class Line, class Same, class Hash>
std::vector<int> repeatedLines(const std::vector<Line> &stored, const std::vector<Line> &sent, bool sameBranch,
                               Same same, Hash hash) {
    std::vector<int> kept(sent.size(), -1);
    if (!sameBranch || stored.empty()) return kept;
    // An open-addressing table of the distinct stored lines, one int a slot:
    // -1 empty; 0 or more, the first stored line of the slot's kind not kept
    // yet; -2 - i once they are all kept, i being one of them (the slot
    // stays taken, so that probing passes it). `next` chains the stored
    // lines of one kind in their order.
    const std::size_t capacity = std::bit_ceil(stored.size() + stored.size() / 2 + 1);
    const int shift = 64 - std::countr_zero(capacity);
    std::vector<int> slots(capacity, -1);
    std::vector<int> next(stored.size(), -1);
    const auto lineIn = [](int slot) { return slot >= 0 ? slot : -2 - slot; };
    const auto slotOf = [&](const Line &line) {
        // Fibonacci hashing: the product's high bits mix every bit of the hash.
        std::size_t slot = std::size_t((std::uint64_t(hash(line)) * 0x9E3779B97F4A7C15ULL) >> shift);
        while (slots[slot] != -1 && !same(stored[std::size_t(lineIn(slots[slot]))], line))
            slot = (slot + 1) & (capacity - 1);
        return slot;
    };
    for (std::size_t old = stored.size(); old-- > 0;) {
        const std::size_t slot = slotOf(stored[old]);
        next[old] = slots[slot];
        slots[slot] = int(old);
    }
    for (std::size_t line = 0; line < sent.size(); ++line) {
        int &slot = slots[slotOf(sent[line])];
        if (slot < 0) continue;
        kept[line] = slot;
        const int following = next[std::size_t(slot)];
        slot = following >= 0 ? following : -2 - slot;
    }
    return kept;
}

// With the client's names (save_mark.h): sent line i continues stored line
// `continued[i]`, or none (-1), and keeps it when it is the same as stored
// (`same`, in the same branch). Empty when the names do not fit the update:
// not one per sent line, a position out of range or named twice, or a stored
// line of another product (`sameProduct`).
template <class Line, class Same, class SameProduct>
std::optional<std::vector<int>> continuedLines(const std::vector<Line> &stored, const std::vector<Line> &sent,
                                               std::span<const std::int32_t> continued, bool sameBranch, Same same,
                                               SameProduct sameProduct) {
    if (continued.size() != sent.size()) return std::nullopt;
    std::vector<bool> named(stored.size(), false);
    std::vector<int> kept(sent.size(), -1);
    for (std::size_t line = 0; line < sent.size(); ++line) {
        const std::int32_t old = continued[line];
        if (old == -1) continue;
        if (old < 0 || std::size_t(old) >= stored.size() || named[std::size_t(old)]) return std::nullopt;
        named[std::size_t(old)] = true;
        const Line &was = stored[std::size_t(old)];
        if (!sameProduct(was, sent[line])) return std::nullopt;
        if (sameBranch && same(was, sent[line])) kept[line] = old;
    }
    return kept;
}

// The stored lines no sent line keeps: those whose postings are reversed.
template <class Line>
std::vector<Line> linesLeft(const std::vector<Line> &stored, const std::vector<int> &kept) {
    std::vector<bool> keeps(stored.size(), false);
    for (int old : kept)
        if (old >= 0) keeps[std::size_t(old)] = true;
    std::vector<Line> left;
    for (std::size_t old = 0; old < stored.size(); ++old)
        if (!keeps[old]) left.push_back(stored[old]);
    return left;
}
