#pragma once
// Login ids and passwords are upper case: the boxes turn what is typed into
// capitals as it is typed.
class QLineEdit;

void keepUpperCase(QLineEdit *edit);
