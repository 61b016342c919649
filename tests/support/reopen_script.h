#pragma once
// Drives a window that a test has already met once (remembered in a QPointer
// by a ModalScript step) the next time it is shown modally: a record dialog
// shown again after a refusal, a message window shown again as an answer.
#include "tests/support/modal_script.h"

#include <QPointer>
#include <QTimer>

#include <vector>

class QWidget;

// Runs the steps when the remembered window is shown (modally) once more:
// a record dialog shown again after a refusal.
class ReopenScript {
public:
    ReopenScript(QPointer<QWidget> &window, std::vector<ModalScript::Step> steps);
    bool ran() const { return hasRun; }

private:
    QPointer<QWidget> &window;
    std::vector<ModalScript::Step> steps;
    QTimer timer;
    bool sawHidden = false;
    bool hasRun = false;
};
