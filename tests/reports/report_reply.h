#pragma once
// Reading report replies in tests: each field becomes one string, so that a
// row can be compared with a row written out by hand. Texts stay as they are
// (UTF-8), an int32 reads "#<n>" and a float32 "~<value>".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using Row = std::vector<std::string>;

class ReplyReader {
public:
    explicit ReplyReader(std::string body) : body_(std::move(body)) {}

    std::string text();
    std::int32_t int32();
    float float32();
    bool atEnd() const { return position_ == body_.size(); }
    std::size_t remaining() const { return body_.size() - position_; }

    // Reads one field of the kind ('t' text, 'i' int32, 'f' float32).
    std::string field(char kind);
    // Rows of the layout until the end mark of the list: the empty text where
    // a row would begin with a text, an int32 0 where it would begin with an
    // int32. The end mark is consumed.
    std::vector<Row> rows(std::string_view layout);
    // `count` texts.
    Row texts(std::size_t count);

private:
    void need(std::size_t n) const;

    std::string body_;
    std::size_t position_ = 0;
};

std::string int32Field(std::int32_t value);
std::string float32Field(float value);
