// Which store a records location names: the folder of the SQLite files or a
// server several stations share; a location no store takes is refused with
// its reason and leaves the active store as it was.

#include "records/records_database.h"
#include "records/records_store.h"
#include "records/records_store_registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RecordsStoreRegistry : public ::testing::Test {
protected:
    void TearDown() override
    {
        setRecordsStation(QString());
        ASSERT_TRUE(setRecordsLocation(QString(), nullptr));
        setDatabaseFolder(QString());
    }
    QTemporaryDir dir;
};

TEST_F(RecordsStoreRegistry, EachLocationIsMadeIntoItsStoreAndDescribed)
{
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("records"));
    setRecordsStation(QStringLiteral("line-3"));
    struct Case {
        const char *caption;
        QString location;
        bool shared;
        QString description;
    };
    const Case cases[] = {
        {"folder", folder, false, QStringLiteral("SQLite files in ") + QDir::toNativeSeparators(folder)},
        {"postgresql URI", QStringLiteral("postgresql://tavel@db.example/records"), true,
         QStringLiteral("PostgreSQL postgresql://tavel@db.example/records (station line-3)")},
        {"postgres URI", QStringLiteral("postgres://db.example:5433/records"), true,
         QStringLiteral("PostgreSQL postgres://db.example:5433/records (station line-3)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(IsSharedRecordsLocation(c.location), c.shared);
        QString error;
        const std::unique_ptr<RecordsStore> store = MakeRecordsStore(c.location, &error);
        ASSERT_TRUE(store) << error.toStdString();
        EXPECT_EQ(store->location(), c.location);
        ASSERT_TRUE(setRecordsLocation(c.location, &error)) << error.toStdString();
        EXPECT_EQ(activeRecordsStore().location(), c.location);
        EXPECT_FALSE(RecordsStoreIsDefault());
        EXPECT_EQ(RecordsStoreDescription(), c.description);
    }
}

TEST_F(RecordsStoreRegistry, TheProgramsOwnFolderIsTheDefaultLocalStore)
{
    QString error;
    ASSERT_TRUE(setRecordsLocation(QString(), &error)) << error.toStdString();
    EXPECT_TRUE(RecordsStoreIsDefault());
    EXPECT_FALSE(IsSharedRecordsLocation(activeRecordsStore().location()));
    EXPECT_EQ(activeRecordsStore().location(), DatabaseFolderName());
    EXPECT_TRUE(RecordsStoreDescription().startsWith(QStringLiteral("SQLite files in ")));
}

TEST_F(RecordsStoreRegistry, AnUnusableLocationIsRefusedWithItsReasonAndTheActiveStoreStays)
{
    ASSERT_TRUE(dir.isValid());
    const QString kept = dir.filePath(QStringLiteral("kept"));
    QString error;
    ASSERT_TRUE(setRecordsLocation(kept, &error)) << error.toStdString();
    const struct {
        const char *caption;
        QString location;
        const char *reason;
    } cases[] = {
        {"unknown scheme", QStringLiteral("mysql://db.example/records"), "neither a postgresql:// URI nor a folder"},
        {"password in the URI", QStringLiteral("postgresql://tavel:secret@db.example/records"),
         "must not carry a password"},
        {"malformed URI", QStringLiteral("postgresql://db.example:notaport:5/records?sslmode"), "cannot be read"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        error.clear();
        EXPECT_FALSE(MakeRecordsStore(c.location, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        error.clear();
        EXPECT_FALSE(setRecordsLocation(c.location, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_EQ(activeRecordsStore().location(), kept);
        EXPECT_EQ(RecordsStoreDescription(), QStringLiteral("SQLite files in ") + QDir::toNativeSeparators(kept));
    }
}

TEST_F(RecordsStoreRegistry, TheStoreTheProgramStartsWithKeepsTheRecordsFolderThatWasSet)
{
    // A folder set before the first record (a test's, the command line's) is
    // where the first store writes; making it must not put the default back.
    ASSERT_TRUE(dir.isValid());
    setDatabaseFolder(dir.path());
    const std::unique_ptr<RecordsStore> store = MakeDefaultRecordsStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->location(), dir.path());
    EXPECT_EQ(DatabaseFolderName(), dir.path());
    EXPECT_FALSE(IsSharedRecordsLocation(store->location()));
}

TEST(RecordsStoreKinds, EachKindIsCompleteOneIsTheDefaultAndOneImportsAStationsOwnFiles)
{
    int defaults = 0, importers = 0;
    for (const RecordsStoreKind &kind : RecordsStoreKinds()) {
        SCOPED_TRACE(kind.name.toStdString());
        EXPECT_FALSE(kind.name.isEmpty());
        EXPECT_FALSE(kind.locationForm.isEmpty());
        EXPECT_FALSE(kind.locationHelp.isEmpty());
        EXPECT_TRUE(kind.recognises && kind.check && kind.make && kind.describe);
        defaults += kind.makeDefault ? 1 : 0;
        if (kind.importFolder) {
            ++importers;
            // The import takes a station's own files into a store stations share.
            EXPECT_FALSE(kind.shared);
        }
    }
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(importers, 1);
    // The default store's kind is the one the empty location (the program's own folder) names.
    const RecordsStoreKind *own = RecordsStoreKindOf(QString());
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->makeDefault);
}

} // namespace
