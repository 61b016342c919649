#include "client/shell/grid/open_editor.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QMetaProperty>
#include <QVariant>

bool commitOpenEditor(QAbstractItemView &view) {
    const QModelIndex index = view.currentIndex();
    QWidget *editor = index.isValid() ? view.indexWidget(index) : nullptr;
    QAbstractItemModel *model = view.model();
    if (!editor || !model) return true;
    QAbstractItemDelegate *delegate = view.itemDelegateForIndex(index);
    // The model's own answer tells whether it took the text: a model that
    // refuses leaves its cell as it was, and the editor then stays open so
    // that nothing typed is thrown away.
    const QMetaProperty typed = editor->metaObject()->userProperty();
    if (typed.isValid()) {
        if (!model->setData(index, typed.read(editor), Qt::EditRole)) return false;
    } else if (delegate) {
        delegate->setModelData(editor, model, index);
    }
    if (delegate) emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}
