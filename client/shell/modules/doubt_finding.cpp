/*
 * Fills a message with a finding's candidates: a cancel names its one candidate and who cancelled
 * it, other kinds list each candidate on a line. With no candidates, the text is returned
 * unchanged.
 */
#include "client/shell/modules/doubt_finding.h"

#include <QStringList>

QString describeFinding(const QString &text, const DoubtFinding &finding) {
    if (finding.candidates.empty()) return text;
    if (finding.kind == DoubtFinding::Kind::cancelled)
        return text.arg(finding.candidates.front().number, finding.candidates.front().savedBy);
    QStringList lines;
    for (const DoubtCandidate &candidate : finding.candidates)
        lines << QString("%1 (最後由 %2 儲存, %3)")
                     .arg(candidate.number, candidate.savedBy,
                          candidate.sameContent ? QString("內容與這次的相同") : QString("內容已有更改"));
    return text.arg(lines.join("\n"));
}
