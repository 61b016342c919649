#pragma once
// Replaces PATH for the life of the object, so that a stand-in script plays
// an outside program (LibreOffice) or none is found at all.
#include <cstdlib>
#include <string>

class PathOverride {
public:
    explicit PathOverride(const std::string &path)
    {
        if (const char *old = std::getenv("PATH"))
            saved = old;
        setenv("PATH", path.c_str(), 1);
    }
    ~PathOverride() { setenv("PATH", saved.c_str(), 1); }
    PathOverride(const PathOverride &) = delete;
    PathOverride &operator=(const PathOverride &) = delete;

private:
    std::string saved;
};
