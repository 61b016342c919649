#pragma once
// Codes and passwords are upper case: the box turns whatever it holds into
// capitals (typed, pasted or set), with the cursor kept where it was.
class QLineEdit;

void keepUpperCase(QLineEdit *edit);
