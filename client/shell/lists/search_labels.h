#pragma once
// A window that shares a search panel gives a field a caption of its own.
class QString;
class QWidget;

// The label of `field` in `panel` reads `caption`.
void relabelSearchField(QWidget *panel, QWidget *field, const QString &caption);
