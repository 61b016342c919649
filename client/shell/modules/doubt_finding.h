#pragma once
// What the lookup of a save in doubt found on the server. A document or
// record this save stored is still this save's after another till changed or
// cancelled it; but a changed one can no longer be told from another
// employee's own look-alike stored meanwhile, so the client names each it
// may be and leaves the choice to the employee instead of storing again.
#include <QString>

#include <vector>

// A stored document or record that may be this save's.
struct DoubtCandidate {
    QString number;            // its number or code
    QString savedBy;           // the employee who saved (or cancelled) it last
    bool sameContent = false;  // it holds everything that was sent
};

struct DoubtFinding {
    enum class Kind {
        notStored,  // nothing on the server is this save
        stored,     // stored as sent, touched by no one else
        cancelled,  // stored, and cancelled since (candidates: that one)
        uncertain,  // newer ones another employee saved may be it (candidates)
    };
    Kind kind = Kind::notStored;
    std::vector<DoubtCandidate> candidates;

    DoubtFinding() = default;
    // The lookups that can only tell stored from not stored.
    DoubtFinding(bool stored) : kind(stored ? Kind::stored : Kind::notStored) {}
    DoubtFinding(Kind found, std::vector<DoubtCandidate> named) : kind(found), candidates(std::move(named)) {}

    // Stored, and nothing more to ask: as sent or cancelled since.
    bool settledStored() const { return kind == Kind::stored || kind == Kind::cancelled; }
};

// `text` with %1 the first candidate's number and %2 who saved it last (a
// cancel), or %1 the candidates one a line (uncertain).
QString describeFinding(const QString &text, const DoubtFinding &finding);
