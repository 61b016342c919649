#pragma once
// Base of the modal dialogs that edit one record for a list window: the save
// and cancel buttons with their keys, the help key, the record's `version`
// as it was read, and the connection lent by the list. The list shows the
// dialog, sends its requests and shows it again after a refusal; the dialog
// itself only checks its fields. Dialogs that step through the list's rows
// close with mrYes (previous row) or mrNo (next row).
#include "client/shell/modules/doubtful_save.h"
#include "common/widgets/modal_result.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QVBoxLayout;
class WWWconnection;

class RecordDialog : public QDialog {
    Q_OBJECT
public:
    std::int8_t version = 0;  // of the record shown; 0 in a new dialog
    WWWconnection *connection = nullptr;  // lent by the list, never owned

    QAction *saveAction;
    QAction *cancelAction;
    QAction *helpAction;
    QPushButton *uSave;
    QPushButton *cancelButton;

    void saveActionExecute();
    void cancelActionExecute();
    void helpActionExecute();
    // Esc and the close box: a dialog holding typed changes asks first.
    // While the list's save is in doubt, `beforeLeaving` settles it first
    // (ListWindow::editLoop): the dialog never says it was not saved.
    void reject() override;
    std::function<Leaving()> beforeLeaving;

protected:
    // `helpPage` is relative to the working folder ("client_help/setting.htm").
    RecordDialog(QWidget *owner, const QString &caption, std::string helpPage);

    // The dialog's own checks before it closes with OK; false keeps it open
    // (the check has told the employee why and placed the focus).
    virtual bool fieldsAccepted() = 0;

    // Each showing chains the Tab key through the controls in their order on
    // screen, whatever order the dialog made them in; the first one notes
    // what the fields hold, to tell typed changes from it.
    void showEvent(QShowEvent *event) override;

    // A labelled edit in the field rows, upper case when asked.
    QLineEdit *addEdit(const char *name, const QString &label, bool upperCase = false);
    // Refuses an empty (blank) name with "請輸入名稱" and the focus on it.
    bool nameGiven(QLineEdit *name);

    QVBoxLayout *body;     // title, field rows, buttons from top to bottom
    QFormLayout *fields;   // the labelled fields
    QHBoxLayout *buttons;  // save and cancel, and what a dialog adds

private:
    // What every field holds, to tell typed changes from what was shown.
    QStringList entries() const;
    bool mayLeave();

    std::string helpPage_;
    QStringList shownEntries_;
    bool shownOnce_ = false;
};
