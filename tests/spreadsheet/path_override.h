#pragma once
// Replaces an environment variable for the life of the object: PATH, so that
// a stand-in script plays an outside program (LibreOffice) or none is found
// at all; TMPDIR, to send temporary files somewhere else.
#include <cstdlib>
#include <optional>
#include <string>

class EnvironmentOverride {
public:
    EnvironmentOverride(const char *name, const std::string &value) : name(name)
    {
        if (const char *old = std::getenv(name))
            saved = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentOverride() { saved ? setenv(name, saved->c_str(), 1) : unsetenv(name); }
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

private:
    const char *name;
    std::optional<std::string> saved;
};

class PathOverride : public EnvironmentOverride {
public:
    explicit PathOverride(const std::string &path) : EnvironmentOverride("PATH", path) {}
};
