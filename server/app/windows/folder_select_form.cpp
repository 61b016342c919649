/*
 * Builds the folder chooser at fixed positions and keeps its three parts in step. The drive box
 * lists ready mounted volumes, the tree shows the file-system model's folders rooted at the chosen
 * drive, and the label holds the chosen path with native separators. chooseFolder moves all three
 * together; a drive change calls it with the drive root, while a click in the tree updates only
 * the label. F4 and Esc close the dialog with mrOk and mrCancel, which callers compare against.
 */
#include "server/app/windows/folder_select_form.h"

#include "common/widgets/dialog_layout.h"
#include "common/widgets/modal_result.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>

namespace {

// The label is owned by parent through Qt's object tree, so the returned pointer needs no
// deleting.
QLabel *caption(QWidget *parent, const QString &text, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->move(x, y);
    return label;
}

} // namespace

TFolderSelectForm::TFolderSelectForm(QWidget *owner, const QString &startFolder)
    : QDialog(owner)
{
    setObjectName("FolderSelectForm");
    setWindowTitle("資料");
    setFixedSize(460, 470);

    caption(this, "磁碟:", 16, 18);
    driveBox = new QComboBox(this);
    driveBox->setObjectName("driveBox");
    driveBox->setGeometry(80, 14, 360, 26);
    // Volumes that are invalid or not ready are left out, so the box can end up empty;
    // chooseFolder then leaves the drive box alone.
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            driveBox->addItem(volume.rootPath());
    }

    caption(this, "資料夾:", 16, 52);
    model = new QFileSystemModel(this);
    // Only folders and drive roots are listed, without . and .., because only a folder can be
    // chosen.
    model->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    model->setRootPath("/");
    folderList = new QTreeView(this);
    folderList->setObjectName("folderList");
    folderList->setGeometry(16, 74, 428, 290);
    folderList->setModel(model);
    // Only the name column stays; the model's other columns (size, type, date) are hidden.
    for (int column = 1; column < model->columnCount(); ++column)
        folderList->hideColumn(column);
    folderList->header()->hide();

    caption(this, "選擇:", 16, 376);
    folder = new QLabel(this);
    folder->setObjectName("folder");
    folder->setGeometry(80, 372, 364, 26);

    saveAction = makeDialogAction(this, "saveAction", "確定 F4", Qt::Key_F4);
    exitAction = makeDialogAction(this, "exitAction", "取消 Esc", Qt::Key_Escape);
    helpAction = makeDialogAction(this, "helpAction", "說明 F1", Qt::Key_F1);
    connect(saveAction, &QAction::triggered, this, [this] { done(mrOk); });
    connect(exitAction, &QAction::triggered, this, [this] { done(mrCancel); });
    makeActionButton(this, "saveButton", saveAction)->setGeometry(80, 414, 120, 40);
    makeActionButton(this, "exitButton", exitAction)->setGeometry(260, 414, 120, 40);

    // A click in the tree changes only the label, not the drive box; an invalid index, such as a
    // cleared current item, is ignored.
    connect(folderList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    folder->setText(QDir::toNativeSeparators(model->filePath(current)));
            });
    connect(driveBox, &QComboBox::currentIndexChanged, this, &TFolderSelectForm::driveChanged);

    const QFileInfo start(startFolder);
    // A start that is not an existing folder, including an empty one, falls back to the working
    // folder.
    chooseFolder(start.isDir() ? start.absoluteFilePath() : QDir::currentPath());
    centreOnScreen(this, owner);
}

QString TFolderSelectForm::chosenFolder() const { return folder->text(); }

void TFolderSelectForm::chooseFolder(const QString &path)
{
    // The drive is the volume that holds the folder: the longest root that
    // starts its path.
    const QString absolute = QDir(path).absolutePath();
    int best = -1;
    for (int i = 0; i < driveBox->count(); ++i) {
        const QString root = driveBox->itemText(i);
        // For example, with roots / and /home, the path /home/a matches both, and /home wins as
        // the longer root.
        if (absolute.startsWith(root) && (best < 0 || root.size() > driveBox->itemText(best).size()))
            best = i;
    }
    if (best >= 0) {
        // The signals are blocked so that setting the index does not fire driveChanged, which
        // would call chooseFolder again with the bare drive root and replace the folder.
        const QSignalBlocker quiet(driveBox);
        driveBox->setCurrentIndex(best);
        folderList->setRootIndex(model->index(driveBox->itemText(best)));
    }
    const QModelIndex index = model->index(absolute);
    folderList->setCurrentIndex(index);
    folderList->scrollTo(index);
    // The label gets the absolute path even when no drive matched.
    folder->setText(QDir::toNativeSeparators(absolute));
}

void TFolderSelectForm::driveChanged(int index)
{
    // An index of -1 comes when the box has no current item, and then there is no root to show.
    if (index >= 0)
        chooseFolder(driveBox->itemText(index));
}
