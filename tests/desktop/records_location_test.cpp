// The records location of the records options panel: kept in the user's
// settings store, used at the next start, shown in the status strip; a
// location with a password is refused and never kept.
#include "main_window_fixture.h"

#include "desktop/record_options_panel.h"
#include "records/records_database.h"
#include "records/records_setting.h"
#include "records/records_store.h"
#include "wait_for.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class RecordsLocationTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        MainWindowTest::TearDown();
        ASSERT_TRUE(setRecordsLocation(QString(), nullptr));
        setRecordsStation(QString());
    }
    TProgrammedDriverReportPanel *panel()
    {
        form->ReportButtonClick();
        return form->ProgrammedDriverReportPanel;
    }
};

TEST_F(RecordsLocationTest, FolderIsKeptUsedAtTheNextStartAndShown)
{
    const QString shared = Path("line-records");
    TProgrammedDriverReportPanel *p = panel();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->RecordsLocationEdit->text().isEmpty());
    p->RecordsLocationEdit->setText(shared);
    p->StationEdit->setText("line-1");
    p->UseRecordsLocationButton->click();
    ASSERT_TRUE(waitFor([&] { return !p->PreparingLocation(); }, kWaitLimitMs));
    EXPECT_TRUE(dlg.messages.isEmpty()) << dlg.texts().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(QDir(shared).filePath(kDriversDatabaseFileName))); // prepared at once
    EXPECT_TRUE(form->PendingRecordsLabel->text().contains("Records: SQLite files in " + QDir::toNativeSeparators(shared)))
        << form->PendingRecordsLabel->text().toStdString();

    // The next start: the folder from the settings store.
    Destroy();
    ASSERT_TRUE(setRecordsLocation(QString(), nullptr));
    setDatabaseFolder(Path("database"));
    Create({QStringLiteral("tavel-nfc-config")});
    EXPECT_EQ(DatabaseFolder(), shared);
    EXPECT_EQ(RecordsStation(), "line-1");
    EXPECT_EQ(panel()->RecordsLocationEdit->text(), shared);
    EXPECT_EQ(WriteDriversToDatabaseInAppdataWithSettings("2.10", "0x01", "0x0180A2B3", "0000000000000001"),
              RecordFate::Written);
    EXPECT_TRUE(form->PendingRecordsLabel->text().startsWith("Records: SQLite files in "));
}

TEST_F(RecordsLocationTest, LocationWithAPasswordIsRefusedAndNotKept)
{
    TProgrammedDriverReportPanel *p = panel();
    ASSERT_NE(p, nullptr);
    const QString before = DatabaseFolder();
    p->RecordsLocationEdit->setText("postgresql://station:secret@server/records");
    p->UseRecordsLocationButton->click();
    ASSERT_EQ(dlg.messages.size(), 1);
    EXPECT_TRUE(dlg.texts().join('|').contains("must not carry a password")) << dlg.texts().join('|').toStdString();
    EXPECT_TRUE(LoadRecordsLocationSetting().location.isEmpty());
    EXPECT_TRUE(RecordsStoreIsDefault());
    EXPECT_EQ(DatabaseFolder(), before);
    EXPECT_TRUE(form->PendingRecordsLabel->text().isEmpty());
}
