#pragma once
// The wait of a spreadsheet read (the reader runs in a child process, see
// isolated_read.h): from its start the cursor waits and the windows repaint
// and keep their timers, and after a moment a small box with "取消" opens
// over every window of the program, so that no window acts on input while
// the file is read. 取消 (or Esc) stops the reader.
#include <QString>

#include <chrono>

// Makes every later spreadsheet read wait this way; the box opens after
// `boxAfter`.
void useFileReadWaitBox(std::chrono::milliseconds boxAfter = std::chrono::milliseconds(500));

QString fileReadWaitText();
