#pragma once
// What the window of a cancelled document shows: a red note "<document>已注銷."
// and the caption marked, so that nobody takes it for a document in force.
class QLabel;
class QString;
class QWidget;

// The note, hidden until showCancelledNote.
QLabel *makeCancelledNote(QWidget *window);
void showCancelledNote(QWidget &window, QLabel &note, const QString &document);
