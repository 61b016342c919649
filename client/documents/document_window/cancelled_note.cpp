#include "client/documents/document_window/cancelled_note.h"

#include <QLabel>
#include <QString>

QLabel *makeCancelledNote(QWidget *window) {
    auto *note = new QLabel(window);
    note->setObjectName("cancelledNote");
    note->setStyleSheet("color: red; font-weight: bold;");
    note->hide();
    return note;
}

void showCancelledNote(QWidget &window, QLabel &note, const QString &document) {
    note.setText(document + "已注銷.");
    note.show();
    window.setWindowTitle(window.windowTitle() + " (已注銷)");
}
