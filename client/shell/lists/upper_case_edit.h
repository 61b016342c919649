#pragma once
class QLineEdit;

// Everything typed or pasted into the edit becomes upper case, with the
// cursor kept where it was.
void makeUpperCase(QLineEdit *edit);
