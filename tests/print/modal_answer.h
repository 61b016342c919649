#pragma once
// Answers the next message or question box, keeping the text it showed.
#include "tests/support/modal_script.h"

#include <QLabel>
#include <QWidget>

inline ModalScript::Step answer(QString &message, Qt::Key key)
{
    return [&message, key](QWidget *modal) {
        for (QLabel *label : modal->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                message = label->text();
        ModalScript::pressKey(key)(modal);
    };
}
