#pragma once
// A backup or restore step that failed; the text says which file and why,
// for the log. A restore tells the owner what kind of problem its archive
// has, which the throwing step knows best.
#include <stdexcept>
#include <string>

enum class ArchiveProblem {
    other,
    incomplete,      // the data ends early: cut short, empty, a volume missing
    damaged,         // the compressed data or the database in it is damaged
    notOurDatabase,  // sound, but not a database of this system
    unreadable,      // the archive's file cannot be opened or read
    cannotWrite,     // the database's folder takes no file (a full disk)
};

class BackupError : public std::runtime_error {
public:
    explicit BackupError(const std::string &what, ArchiveProblem problem = ArchiveProblem::other)
        : std::runtime_error(what), problem_(problem) {}
    ArchiveProblem problem() const { return problem_; }

private:
    ArchiveProblem problem_;
};
