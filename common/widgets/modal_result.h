#pragma once
#include <QDialog>

// How a modal window was closed; the dialog's exec() returns one of these.
enum ModalResult : int {
    mrCancel = QDialog::Rejected, // also the window's close box
    mrOk = QDialog::Accepted,
    mrNo = 2,      // also a record dialog's "next row"
    mrYes = 6,     // a record dialog's "previous row"
};
