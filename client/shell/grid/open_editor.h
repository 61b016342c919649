#pragma once
// Before a window checks, saves or prints a grid, the cell being typed in
// must reach the model: a value still in its editor is never ignored.
class QAbstractItemView;

// Writes the open cell editor of `view` (if any) into its model and closes
// the editor. Returns false when the model refused the typed text, in which
// case the editor stays open on the cell for the user to correct.
bool commitOpenEditor(QAbstractItemView &view);
