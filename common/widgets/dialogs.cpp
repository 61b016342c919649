#include "common/widgets/dialogs.h"

#include "common/widgets/input_form.h"
#include "common/widgets/modal_result.h"
#include "common/widgets/yes_no_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The length the text has in the Big5 code page: one byte per ASCII
// character, two per other character.
int big5Length(const QString &text)
{
    int length = 0;
    for (const char32_t c : text.toUcs4())
        length += c < 0x80 ? 1 : 2;
    return length;
}

} // namespace

void messageBox(const QString &message, QWidget *owner)
{
    TYesNoForm form(owner);
    form.setMessage(message);
    form.NoButton->hide();
    form.YesButton->setText("確定");
    form.YesButton->move(220, form.YesButton->y());
    form.YesButton->setFocus();
    form.exec();
}

bool yesNoBox(const QString &question, QWidget *owner)
{
    TYesNoForm form(owner);
    form.setMessage(question);
    // Short questions sit in the middle of the label area.
    if (big5Length(question) < 50)
        form.msg->move(form.msg->x(), 40);
    return form.exec() == mrOk;
}

bool inputBox(const QString &prompt, QString &text, QWidget *owner)
{
    TInputForm form(owner);
    form.msg->setText(prompt);
    form.inputText->setText(text);
    if (form.exec() != mrOk)
        return false;
    text = form.inputText->text();
    return true;
}
