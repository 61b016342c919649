#pragma once
// Chooses a folder for the backup locations: a drive (mounted volume) box
// above the folder tree of that drive; the label `folder` always shows the
// folder chosen.
#include <QDialog>

class QAction;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

class TFolderSelectForm : public QDialog {
    Q_OBJECT
public:
    // Opens on `startFolder` when it exists, else on the working folder.
    TFolderSelectForm(QWidget *owner, const QString &startFolder);

    QComboBox *driveBox;
    QTreeView *folderList;
    QLabel *folder;
    QAction *saveAction;  // F4: closes with mrOk
    QAction *exitAction;  // Esc: closes with mrCancel
    QAction *helpAction;  // F1: no page of its own

    QString chosenFolder() const;
    void chooseFolder(const QString &path);

private:
    void driveChanged(int index);

    QFileSystemModel *model;
};
