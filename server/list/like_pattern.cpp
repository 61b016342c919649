#include "server/list/like_pattern.h"

std::string likeToGlob(std::string_view likePattern) {
    std::string glob;
    glob.reserve(likePattern.size());
    for (char c : likePattern) {
        switch (c) {
        case '%': glob += '*'; break;
        case '_': glob += '?'; break;
        // GLOB's own wildcards stand for themselves in a like pattern.
        case '*': glob += "[*]"; break;
        case '?': glob += "[?]"; break;
        case '[': glob += "[[]"; break;
        default: glob += c;
        }
    }
    return glob;
}
