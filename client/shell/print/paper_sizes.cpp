/*
 * Maps the preview's paper list onto Qt's standard page sizes. paperIds and paperNames both follow
 * the order of PaperIndex, and PaperCustom, which lies past the end of paperIds, has no fixed
 * size.
 */
#include "client/shell/print/paper_sizes.h"

#include <QPageSize>

namespace {

constexpr QPageSize::PageSizeId paperIds[] = {QPageSize::A3, QPageSize::A4, QPageSize::A5,
                                              QPageSize::A6, QPageSize::B5, QPageSize::C5E,
                                              QPageSize::Letter, QPageSize::Legal};

} // namespace

QStringList paperNames()
{
    return {"A3", "A4", "A5", "A6", "B5", "C5", "Letter", "Legal", "自定"};
}

std::optional<QSizeF> paperMillimetres(int index)
{
    if (index < 0 || index >= int(std::size(paperIds)))
        return std::nullopt;
    return QPageSize::size(paperIds[index], QPageSize::Millimeter);
}
