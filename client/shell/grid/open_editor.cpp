#include "client/shell/grid/open_editor.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QMetaProperty>
#include <QVariant>

bool commitOpenEditor(QAbstractItemView &view) {
    // The open editor of the current cell, if any (state() is protected).
    const QModelIndex index = view.currentIndex();
    QWidget *editor = view.indexWidget(index);
    QAbstractItemDelegate *delegate = view.itemDelegateForIndex(index);
    if (!editor || !delegate) return true;
    emit delegate->commitData(editor);
    // A model that refuses the text leaves its cell as it was; the editor then
    // stays open so that nothing typed is thrown away.
    const QMetaProperty user = editor->metaObject()->userProperty();
    if (user.isValid() && user.read(editor) != index.data(Qt::EditRole)) return false;
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}
