#pragma once
// A document window fills a screen of exactly 800 x 600 pixels, where its
// design size would not fit; on any other screen it keeps its size.
class QWidget;

void maximiseOnSmallScreen(QWidget *window);
