#include "tests/support/opening_watch.h"

#include "tests/support/script_steps.h"

#include <QDialog>
#include <QWidget>

OpeningWatch::OpeningWatch(const QString &windowTitle, std::function<void(QWidget *)> look) {
    // A window filled in part once showed a message for each request it
    // lost before it opened.
    constexpr int modalsAnswered = 5;
    for (int i = 0; i < modalsAnswered; ++i)
        scripts_.push_back(std::make_unique<ModalScript>(std::vector<ModalScript::Step>{
            [this, windowTitle, look](QWidget *modal) {
                if (!modal->windowTitle().startsWith(windowTitle)) {
                    QString text;
                    readMessage(text)(modal);
                    messages << text;
                    return;
                }
                opened = true;
                if (look) look(modal);
                if (auto *window = qobject_cast<QDialog *>(modal)) window->reject();
            }}));
}
