/*
 * Builds ModalScript steps as lambdas. readText, remember and readMessage capture the caller's
 * variable by reference, so it must outlive the script.
 */
#include "tests/support/script_steps.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

ModalScript::Step setText(const QString &objectName, const QString &text) {
    return [objectName, text](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>(objectName);
        // ASSERT_NE can only return from this lambda: a missing edit fails the test and ends this
        // step, and the script goes on.
        ASSERT_NE(edit, nullptr) << objectName.toStdString();
        edit->setText(text);
    };
}

ModalScript::Step readText(const QString &objectName, QString &into) {
    return [objectName, &into](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>(objectName);
        ASSERT_NE(edit, nullptr) << objectName.toStdString();
        into = edit->text();
    };
}

ModalScript::Step remember(QPointer<QWidget> &into) {
    return [&into](QWidget *modal) { into = modal; };
}

ModalScript::Step readMessage(QString &into) {
    return [&into](QWidget *modal) {
        if (auto *label = modal->findChild<QLabel *>()) into = label->text();
        ModalScript::pressKey(Qt::Key_Escape)(modal);
    };
}

ModalScript::Step run(std::function<void()> work) {
    return [work](QWidget *) { work(); };
}

ModalScript::Step leaveUnsaved() {
    return [](QWidget *modal) {
        // Made before reject(), so it is already waiting when the question about the unsaved lines
        // opens inside reject(); it ends with the step.
        ModalScript yes({ModalScript::click("YesButton")});
        if (auto *window = qobject_cast<QDialog *>(modal)) window->reject();
    };
}
