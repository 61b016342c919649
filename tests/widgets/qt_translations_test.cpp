// Qt's own file chooser (the server's backup and restore dialogs, the
// client's exports) speaks Traditional Chinese once the translations are in.
#include "common/widgets/qt_translations.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(QtTranslations, TheFileChooserSpeaksChinese) {
    QApplication &application = testApplication();
    // The assertion stops the test here when the catalogs are missing, because without them every
    // label below would stay English and fail for an unrelated reason.
    ASSERT_TRUE(loadQtTranslations(application)) << "qt6-translations-l10n is not installed";

    QFileDialog chooser(nullptr, "請輸入備份檔案", QString(), "備份檔案 (*.qbk)");
    // Qt's own widget dialog is required so that findChildren can reach its QLabel and
    // QDialogButtonBox children.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    // Save mode makes the accept button carry the "Save" text, which is one of the English words
    // checked below.
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    QStringList shown;
    for (const QLabel *label : chooser.findChildren<QLabel *>()) shown << label->text();
    for (const QPushButton *button : chooser.findChild<QDialogButtonBox *>()->findChildren<QPushButton *>())
        shown << button->text();
    // The label and button texts are joined into one string, so each English word needs only one
    // contains check.
    const QString all = shown.join('|');
    for (const char *english : {"Look in", "File name", "Save", "Cancel", "Files of type"})
        EXPECT_FALSE(all.contains(english)) << english << " in " << all.toStdString();
    // Comparing against a translate lookup of the same source text passes whatever wording the
    // installed catalog uses. The next check rules out that lookup simply returning the English
    // source.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), chooser.labelText(QFileDialog::LookIn));
    EXPECT_NE(chooser.labelText(QFileDialog::LookIn), "Look in:");
    // A screenshot is written only when the variable names a directory. Otherwise this step is
    // skipped.
    if (const char *shots = std::getenv("QUILLO_SCREENSHOTS"))  // the dialog to look at
        EXPECT_TRUE(chooser.grab().save(QString::fromUtf8(shots) + "/backup-file-chooser.png"));
}

}  // namespace
