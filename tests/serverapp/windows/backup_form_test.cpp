// The backup dialog over the backup service: its settings checks, the
// manual backup and the restore with its warning.
#include "common/records/record_access.h"
#include "common/records/zelbo_cursor.h"
#include "server/app/windows/backup_form.h"
#include "server/app/windows/folder_select_form.h"
#include "server/core/server_globals.h"
#include "tests/serverapp/support/admin_client.h"
#include "tests/serverapp/windows/server_window_fixture.h"
#include "tests/support/modal_script.h"

#include <QCheckBox>
#include <QLineEdit>
#include <filesystem>
#include <fstream>

namespace {

// The dialog with the file choices answered by the test.
class ScriptedBackupForm : public TBackupForm {
public:
    using TBackupForm::TBackupForm;
    // The path that both file choices return; tests set it before each click.
    QString answer;

protected:
    QString askSaveFile(const QString &) override { return answer; }
    QString askOpenFile(const QString &) override { return answer; }
};

// A step that copies the message box's text into `shown`; the string must outlive the script.
ModalScript::Step remember(QString &shown)
{
    return [&shown](QWidget *box) { shown = messageOf(box); };
}

std::string fileText(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Counts Supplier rows in the server's own database from what selectAll returns.
int supplierCount()
{
    serverDatabase.beginExclusive();
    zelboCursor<Supplier> suppliers(serverDatabase);
    const int count = suppliers.selectAll();
    serverDatabase.commit();
    return count;
}

void addSupplier(const std::string &id)
{
    serverDatabase.beginExclusive();
    Supplier supplier;
    supplier.id = id;
    supplier.name = "供應商 " + id;
    insertRecord(serverDatabase, supplier);
    serverDatabase.commit();
}

} // namespace

// Escape with the path box ticked but no folder chosen raises the problem box. `answer` records
// its text and dismisses it with F4. The chooser opened by pathButton picks `location`, and the
// second Escape then closes the dialog with the settings stored.
TEST_F(ServerWindowTest, BackupSettingsAreCheckedBeforeTheDialogCloses)
{
    startForm();
    const std::filesystem::path location = folder.path() / "archives";
    std::filesystem::create_directory(location);

    TBackupForm dialog(form.get(), serverDatabase);
    QString problem;
    ModalScript edit({[](QWidget *window) { window->findChild<QCheckBox *>("backupPath")->setChecked(true); },
                      ModalScript::pressKey(Qt::Key_Escape), ModalScript::click("pathButton"),
                      [](QWidget *window) { window->findChild<QCheckBox *>("everytime")->setChecked(true); },
                      ModalScript::pressKey(Qt::Key_Escape)});
    ModalScript answer({remember(problem), ModalScript::pressKey(Qt::Key_F4)});
    ModalScript chooser({[&](QWidget *window) {
                             static_cast<TFolderSelectForm *>(window)->chooseFolder(
                                 QString::fromStdString(location.string()));
                         },
                         ModalScript::pressKey(Qt::Key_F4)});
    dialog.exec();
    EXPECT_TRUE(answer.ran());
    EXPECT_EQ(problem, "資料夾不存在.");
    EXPECT_TRUE(chooser.ran());
    EXPECT_FALSE(edit.leftOpen());

    BackupRecord stored;
    withDatabase([&](zelboDatabase &database) { ASSERT_TRUE(loadSingle(database, stored)); });
    EXPECT_TRUE(stored.backupPath);
    EXPECT_EQ(stored.path, location.string());
    EXPECT_TRUE(stored.everytime);
}

// The archive already exists with known contents. N keeps it and shows no result box, so `result`
// stays empty. Y replaces it and the completion box follows.
TEST_F(ServerWindowTest, ManualBackupAsksBeforeReplacingAFile)
{
    startForm();
    const std::filesystem::path archive = folder.path() / "manual.qbk";
    std::ofstream(archive) << "older archive";

    ScriptedBackupForm dialog(form.get(), serverDatabase);
    dialog.answer = QString::fromStdString(archive.string());
    struct Case {
        Qt::Key key;
        bool replaced;
    };
    // N runs first, so the file still holds the old text when the Y case replaces it.
    for (const Case &c : {Case{Qt::Key_N, false}, Case{Qt::Key_Y, true}}) {
        SCOPED_TRACE(c.replaced);
        QString question, result;
        ModalScript ask({remember(question), ModalScript::pressKey(c.key)});
        ModalScript done({remember(result), ModalScript::pressKey(Qt::Key_F4)});
        dialog.backupClick();
        EXPECT_EQ(question, dialog.answer + "已存在, 取代它嗎?");
        EXPECT_EQ(result, c.replaced ? "備份完成." : "");
        EXPECT_EQ(fileText(archive) != "older archive", c.replaced);
    }
}

// The archive is taken while only KEPT exists, and AFTER is added afterwards. Escape at the
// warning leaves serving and both rows untouched. Confirming restores the archive, calls the stop
// hook and then the end hook, and leaves one supplier.
TEST_F(ServerWindowTest, RestoreAsksInRedThenReplacesTheDatabaseAndEndsTheProgram)
{
    startForm();
    addSupplier("KEPT");
    const std::filesystem::path archive = folder.path() / "before.qbk";
    bool stopped = false, ended = false;
    BackupFormHooks hooks{[&] {
                              form->host().stopServing();
                              stopped = true;
                          },
                          [&] { ended = true; }};
    ScriptedBackupForm dialog(form.get(), serverDatabase, hooks);
    dialog.answer = QString::fromStdString(archive.string());
    // The archive does not exist yet, so no replace question comes up; F4 only dismisses the
    // completion box.
    ModalScript written({ModalScript::pressKey(Qt::Key_F4)});
    dialog.backupClick();
    addSupplier("AFTER");
    ASSERT_EQ(supplierCount(), 2);

    // Cancelled at the warning: nothing happens.
    QString warning;
    ModalScript cancel({remember(warning), ModalScript::pressKey(Qt::Key_Escape)});
    dialog.restoreClick();
    EXPECT_EQ(warning, "修復會取代現有的資料庫, 確定嗎?");
    EXPECT_FALSE(stopped);
    EXPECT_EQ(supplierCount(), 2);

    QString result;
    ModalScript confirm({ModalScript::pressKey(Qt::Key_F4)});
    ModalScript done({remember(result), ModalScript::pressKey(Qt::Key_F4)});
    dialog.restoreClick();
    EXPECT_EQ(result, "修復完成. 請重新執行程式.");
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(ended);
    EXPECT_EQ(supplierCount(), 1);
}

// A three-byte archive holding only a gzip header start is refused. The result box gives both
// lines of the reason, and the database keeps its one supplier.
TEST_F(ServerWindowTest, ARefusedRestoreSaysWhyInTheWindowAndAsksForNoDisk)
{
    startForm();
    addSupplier("KEPT");
    const std::filesystem::path archive = folder.path() / "cut.qbk";
    {
        std::ofstream cut(archive, std::ios::binary);
        cut << "\x1f\x8b\x08";  // the start of a gzip stream, then nothing
    }
    ScriptedBackupForm dialog(form.get(), serverDatabase, BackupFormHooks{});
    dialog.answer = QString::fromStdString(archive.string());
    QString result;
    ModalScript confirm({ModalScript::pressKey(Qt::Key_F4)});
    ModalScript done({remember(result), ModalScript::pressKey(Qt::Key_F4)});
    dialog.restoreClick();
    EXPECT_EQ(result, "修復失敗. 請重新執行程式.\n備份檔不完整: 檔案被截斷, 是空的, 或缺少其後的部分.");
    EXPECT_EQ(supplierCount(), 1);
}

// query_only is switched on inside the dialog's step, so the dialog's own save fails. It is
// switched off right after so the checks can open the database. The stored everytime stays false,
// and a fresh login shows the server still serves.
TEST_F(ServerWindowTest, SettingsThatCannotBeStoredAreReportedAndTheServerGoesOn)
{
    startForm();
    QString problem;
    // Every write fails from here on, as on a full disk.
    ModalScript edit({[](QWidget *window) {
                          window->findChild<QCheckBox *>("everytime")->setChecked(true);
                          serverDatabase.execute("PRAGMA query_only = ON");
                      },
                      ModalScript::pressKey(Qt::Key_Escape)});
    ModalScript report({remember(problem), ModalScript::pressKey(Qt::Key_F4)});
    // Runs the form's database action; `edit` works on the dialog it shows, and `report` reads the
    // failure box.
    form->databaseActionExecute();
    serverDatabase.execute("PRAGMA query_only = OFF");
    EXPECT_TRUE(edit.ran());
    EXPECT_FALSE(edit.leftOpen());
    EXPECT_TRUE(report.ran());
    EXPECT_FALSE(problem.isEmpty());

    BackupRecord stored;
    withDatabase([&](zelboDatabase &database) { ASSERT_TRUE(loadSingle(database, stored)); });
    EXPECT_FALSE(stored.everytime);
    EXPECT_TRUE(loginToServer(form->host().listeningPort(), "ADMIN", "KTRVO"));
}
