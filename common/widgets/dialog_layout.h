#pragma once
// Pieces shared by the fixed-size dialog windows.
#include <QString>

class QAction;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

// A bold, centred, word-wrapped message label.
QLabel *makeMessageLabel(QWidget *parent);

// A dialog action with its shortcut, added to the dialog so the key works
// anywhere in it.
QAction *makeDialogAction(QDialog *dialog, const char *name, const QString &text, int key);

// A push button that shows the action's text, runs it when clicked and is
// enabled with it.
QPushButton *makeActionButton(QWidget *parent, const char *name, QAction *action);

// Puts the window in the middle of the owner's screen (the primary one
// without an owner).
void centreOnScreen(QWidget *window, QWidget *owner);

// Opens the window maximised. Its normal size is the screen's free area too,
// so that it covers the screen even where no window manager maximises it.
void maximiseOnScreen(QWidget *window);
