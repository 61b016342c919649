#pragma once
// The one QApplication of a window test program, made on first use with the
// CJK font aliases in place. Window tests call it before creating widgets;
// run them with QT_QPA_PLATFORM=offscreen (CTest sets it).
class QApplication;

QApplication &testApplication();
