#pragma once
// The texts the staff message windows build: the list's text filter, an
// answer's opening lines, and the online staff without oneself.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// "" or "and message like '%<text>%'" for the trimmed text (a ' doubled).
std::string messageCondition(const std::string &typed);

// The memo of an answer: an empty line, 30 hyphens, "回覆 <sender> 以下的信息:",
// then the answered text line by line.
std::string replyText(const std::string &senderName, const std::string &original);

struct OnlineEmployee {
    std::string oid;  // as the server sent it
    std::string name;

    bool operator==(const OnlineEmployee &) const = default;
};

// The staff online as listed, without the employee himself.
std::vector<OnlineEmployee> othersOnline(const std::vector<OnlineEmployee> &listed, std::int32_t self);
