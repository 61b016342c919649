#pragma once
// Windows that fill the screen.
class QWidget;

// The window fills the screen: the size as well as the state, since without
// a window manager the state alone leaves it at its design size, which may
// be wider than the screen.
void maximise(QWidget *window);

// A document window fills a screen of exactly 800 x 600 pixels, where its
// design size would not fit; on any other screen it keeps its size.
void maximiseOnSmallScreen(QWidget *window);
