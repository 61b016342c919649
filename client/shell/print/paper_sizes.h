#pragma once
// The paper list of the print preview and the label designer. Its index is
// what label settings store, so an index must keep meaning the same paper.
#include <QSizeF>
#include <QStringList>

#include <optional>

enum PaperIndex { PaperA3, PaperA4, PaperA5, PaperA6, PaperB5, PaperC5, PaperLetter, PaperLegal, PaperCustom };

// "A3", "A4", "A5", "A6", "B5", "C5", "Letter", "Legal", "自定".
QStringList paperNames();

// Width and height of the portrait sheet in millimetres; none for the custom
// size and for an index outside the list.
std::optional<QSizeF> paperMillimetres(int index);

// The smallest custom paper, either way, that the print preview lays a
// printout out on.
constexpr int smallestPaperMillimetres = 50;
