/*
 * Builds the pieces shared by the fixed-size dialogs: a message label, actions whose shortcuts
 * work anywhere in a dialog, buttons bound to those actions, and placement of windows on a screen.
 * Every widget and action is created with a parent, so Qt deletes it with that parent.
 */
#include "common/widgets/dialog_layout.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

QLabel *makeMessageLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName("msg");
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Copies the label's inherited font, so only the weight and size change.
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(14);
    label->setFont(font);
    return label;
}

QAction *makeDialogAction(QDialog *dialog, const char *name, const QString &text, int key)
{
    auto *action = new QAction(text, dialog);
    action->setObjectName(name);
    action->setShortcut(QKeySequence(key));
    dialog->addAction(action);
    return action;
}

QPushButton *makeActionButton(QWidget *parent, const char *name, QAction *action)
{
    auto *button = new QPushButton(action->text(), parent);
    button->setObjectName(name);
    // The button only triggers the action, so a click and the shortcut run the same slots.
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // A disabled action leaves no live button behind.
    button->setEnabled(action->isEnabled());
    // Kept in step from here on: disabling the action later disables the button too.
    QObject::connect(action, &QAction::enabledChanged, button, &QPushButton::setEnabled);
    return button;
}

void centreOnScreen(QWidget *window, QWidget *owner)
{
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // With no screen, from neither the owner nor the primary one, the window stays where it is.
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Uses the window's current size, so call it after sizing; e.g. a 606 x 286 window on a free
    // area of 1920 x 1040 has its centre at (959, 519) and moves to (656, 376).
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

void maximiseOnScreen(QWidget *window)
{
    // Without a primary screen only the maximised state is set.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window->setGeometry(screen->availableGeometry());
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}
