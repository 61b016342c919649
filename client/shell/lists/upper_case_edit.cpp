/*
 * Upper-cases a line edit's text on every change and keeps the cursor where it was.
 */
#include "client/shell/lists/upper_case_edit.h"

#include <QLineEdit>

void makeUpperCase(QLineEdit *edit) {
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        // setText emits textChanged again; on that second pass the text is already upper case, so
        // the handler stops here.
        if (upper == text) return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}
