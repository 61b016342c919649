#pragma once
// Draws label pages with a QPainter, and prints them.
#include <QPainter>

#include "client/documents/labels/label_pages.h"

class QPrinter;

// Draws the labels of `page` with the painter's origin at the paper's
// top-left corner; `devicePixelsPerUnit` is the device pixels per 1/96 inch.
void paintLabelPage(QPainter &painter, const LabelPage &page, double devicePixelsPerUnit);

// Prints every page, `copies` times over, on the printer's paper set to the
// pages' paper. False when the printer could not be started.
bool printLabelPages(QPrinter &printer, const LabelPages &pages, int copies);

// The QPageSize of a paper of the label paper list (custom: width x height mm).
QPageSize labelPageSize(int paperIndex, double width, double height);
