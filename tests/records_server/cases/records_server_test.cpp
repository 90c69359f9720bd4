// The records stores against a real PostgreSQL server: the same records read
// back from both stores, two stations writing at once, the server away in the
// middle of the work, the command line's store options, import.
#include "cli_runner.h"
#include "csv_rows.h"
#include "pseudo_terminal.h"
#include "default_profiles.h"
#include "devsim_process.h"
#include "pg_test_server.h"
#include "server_fixture.h"
#include "print_qt.h"
#include "profile/profile_defaults.h"
#include "records/postgres/postgres_store.h"
#include "records/records_database.h"
#include "report/batch_report.h"
#include "report_fixture.h"
#include "scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

class RecordsServer : public PgServerTest {
protected:
    QString freshDatabase()
    {
        const QString url = server->freshDatabase();
        EXPECT_FALSE(url.isEmpty()) << server->error().toStdString();
        return url;
    }
    // Every row of a read-back without the columns a store makes itself (id, time).
    static QList<QStringList> rows(const SQLiteAnswerClass &a)
    {
        QList<QStringList> out;
        for (int r = 0; r < a.GetRowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < a.GetColoumCount(); ++c)
                if (a.GetHeader(c) != QLatin1String("id") && a.GetHeader(c) != QLatin1String("datetime"))
                    cells << a.GetHeader(c) + QLatin1Char('=') + a.Get(c, r);
            out << cells;
        }
        return out;
    }
    static QString cell(const SQLiteAnswerClass &a, const char *name, int row)
    {
        for (int c = 0; c < a.GetColoumCount(); ++c)
            if (a.GetHeader(c) == QLatin1String(name))
                return a.Get(c, row);
        return QStringLiteral("<no column>");
    }
    static CliRun cli(const QStringList &args, const QString &home, const QStringList &environment = {},
                      const QString &standardErrorFile = QString())
    {
        CliRunOptions options;
        options.standardErrorFile = standardErrorFile;
        options.environment = DataHomeEnvironment(home) + environment;
        options.environment << QStringLiteral("ASAN_OPTIONS=detect_leaks=0");
        options.timeoutMs = 60000;
        return RunTavelNfc(args, options);
    }
};

// ---- One table of records through both stores ------------------------------------

struct RecordStep {
    bool driver;
    const char *programmer;
    const char *value; // settings: nomCurrent; driver: serial
    const char *family = "LED driver";
};

const RecordStep kSteps[] = {
    {false, "0x0180A2B3", "400"},
    {false, "0x0180A2B3", "500", "Fam 'x' \"quoted\", \xC3\xBC\ttab"}, // same second: the later one wins
    {false, "0x11111111", "999"},
    {true, "0x0180A2B3", "0000000000000001"},
    {true, "0x22222222", "0000000000000002"}, // no settings record: NULL texts
    {true, "0x11111111", "0000000000000003"},
    {false, "0x0180A2B3", "600"},
    {true, "0x0180A2B3", "0000000000000004"},
    {true, "0x0180A2B3", "0000000000000001"}, // the first driver again: a repeat
};

// Verification records: serial, result, differences.
const char *const kVerifications[][3] = {
    {"0000000000000001", "FAIL", "CLO L2: expected 90, found 85\nGTIN: not on the tag"},
    {"0000000000000004", "PASS", ""},
    {"0000000000000001", "PASS", ""},
};

struct ReadBack {
    QList<QStringList> drivers, settings, verifications;
    QStringList reportCurrents, repeats;
    QString newestOfSerial1;
};

TEST_F(RecordsServer, BothStoresGiveTheSameRecordsBack)
{
    ReadBack got[2];
    const QString locations[2] = {dir.filePath("sqlite"), freshDatabase()};
    for (int store = 0; store < 2; ++store) {
        SCOPED_TRACE(store == 0 ? "SQLite" : "PostgreSQL");
        use(locations[store]);
        for (const RecordStep &s : kSteps) {
            const RecordFate fate =
                s.driver ? WriteDriversToDatabaseInAppdataWithSettings("2.10", "0xFFAA0001", s.programmer, s.value)
                         : WriteSettingsRecord(ProgrammerSettings(s.programmer, s.value, QString::fromUtf8(s.family)));
            ASSERT_EQ(fate, RecordFate::Written) << LastRecordFailure().toStdString();
        }
        for (const auto &v : kVerifications)
            ASSERT_EQ(WriteVerificationRecord({v[0], "0x0180A2B3", "1", v[1], QString::fromUtf8(v[2])}),
                      RecordFate::Written)
                << LastRecordFailure().toStdString();
        SQLiteAnswerClass d, st, ver;
        ASSERT_TRUE(ReadNewestRecords(RecordDatabase::Drivers, 100, d));
        ASSERT_TRUE(ReadNewestRecords(RecordDatabase::Settings, 100, st));
        ASSERT_TRUE(ReadNewestRecords(RecordDatabase::Verifications, 100, ver));
        got[store].drivers = rows(d);
        got[store].settings = rows(st);
        got[store].verifications = rows(ver);
        for (int r = 0; r < d.GetRowCount(); ++r) {
            got[store].reportCurrents << cell(d, "nomCurrent", r);
            got[store].repeats << cell(d, "repeat", r);
        }
        VerificationRecord newest;
        QString time, error;
        ASSERT_TRUE(NewestVerification("0000000000000001", &newest, &time, &error)) << error.toStdString();
        got[store].newestOfSerial1 = newest.result + "|" + newest.differences + "|" + newest.slot;
        EXPECT_EQ(ProgrammedDriversReportLines(500).size(), 5);
    }
    // Newest first: serial 1 again and serial 4 after the 600 record, 3 from the
    // other programmer, 2 without settings, 1 with the later record of the same second.
    EXPECT_EQ(got[0].reportCurrents, QStringList({"600", "600", "999", "NULL", "500"}));
    EXPECT_EQ(got[0].repeats, QStringList({"1", "0", "0", "0", "0"}));
    EXPECT_EQ(got[0].newestOfSerial1, "PASS||1");
    ASSERT_EQ(got[0].verifications.size(), 3);
    EXPECT_TRUE(got[0].verifications[2].contains("differences=CLO L2: expected 90, found 85\nGTIN: not on the tag"));
    EXPECT_EQ(got[1].drivers, got[0].drivers);
    EXPECT_EQ(got[1].settings, got[0].settings);
    EXPECT_EQ(got[1].verifications, got[0].verifications);
    EXPECT_EQ(got[1].newestOfSerial1, got[0].newestOfSerial1);
    ASSERT_EQ(got[1].settings.size(), 4);
    EXPECT_TRUE(got[1].settings[2].contains(QString::fromUtf8("familyName=Fam 'x' \"quoted\", \xC3\xBC\ttab")));
    EXPECT_TRUE(dlg.messages.isEmpty());
}

TEST_F(RecordsServer, TheBatchReportIsTheSameFromBothStores)
{
    struct Selection {
        const char *name;
        ReportSelection selection;
        int lines; // with the header
    };
    const Selection selections[] = {
        {"everything", {}, 1 + 5 + 1},
        {"one programmer within a time range", {"2026-01-05 08:15:00", "2026-01-07 23:59:59", "0x0180A2B3", ""}, 1 + 2},
        {"nothing in the range", {"2100-01-01 00:00:00", "", "", ""}, 1},
    };
    QByteArray reports[2][3];
    const QString locations[2] = {dir.filePath("sqlite"), freshDatabase()};
    for (int store = 0; store < 2; ++store) {
        SCOPED_TRACE(store == 0 ? "SQLite" : "PostgreSQL");
        use(locations[store]);
        report_fixture::WriteBatch();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(selections[i].name);
            const QString path = dir.filePath(QStringLiteral("report-%1-%2.csv").arg(store).arg(i));
            auto writer = MakeCsvReportWriter();
            QString error;
            ASSERT_TRUE(WriteBatchReport(activeRecordsStore(), selections[i].selection, *writer, path, &error))
                << error.toStdString();
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            reports[store][i] = f.readAll();
            EXPECT_EQ(CsvRows(reports[store][i]).size(), selections[i].lines)
                << reports[store][i].toStdString();
        }
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reports[1][i], reports[0][i]) << selections[i].name;
}

TEST_F(RecordsServer, BothStoresGiveEachVerificationToTheDriverRecordItFollows)
{
    using namespace report_fixture;
    const QString locations[2] = {dir.filePath("sqlite-truth"), freshDatabase()};
    QStringList results[2];
    for (int store = 0; store < 2; ++store) {
        SCOPED_TRACE(store == 0 ? "SQLite" : "PostgreSQL");
        use(locations[store]);
        transfer("2026-03-02 08:00:00", kA, "500", "Family A");
        verification("2026-03-02 07:00:00", "S1", "FAIL"); // before S1 was programmed
        driver("2026-03-02 08:01:00", kA, "S1");
        verification("2026-03-02 08:01:00", "S1", "FAIL"); // in the record's second
        driver("2026-03-02 08:02:00", kA, "S2");
        driver("2026-03-02 08:02:00", kA, "S2"); // again in the same second
        verification("2026-03-02 08:03:00", "S2", "PASS");
        driver("2026-03-02 09:01:00", kA, "S1");
        const QString path = dir.filePath(QStringLiteral("truth-%1.csv").arg(store));
        auto writer = MakeCsvReportWriter();
        QString error;
        ReportTotals totals;
        ASSERT_TRUE(WriteBatchReport(activeRecordsStore(), {}, *writer, path, &error, &totals)) << error.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        results[store] = CsvColumn(CsvRows(f.readAll()), "verify_result");
        EXPECT_EQ(totals.verified, 2);
        EXPECT_EQ(totals.failed, 1);
    }
    EXPECT_EQ(results[0], QStringList({"FAIL", "not verified", "PASS", "not verified"}));
    EXPECT_EQ(results[1], results[0]);
}

// What a report is headed with, without drawing it.
class HeadingOfReport : public ReportWriter {
public:
    ReportHeading seen;
    int headings = 0;
    bool begin(const QString &, const QString &, const ReportSelection &, QString *) override { return true; }
    bool heading(const ReportHeading &h) override
    {
        seen = h;
        ++headings;
        return true;
    }
    bool transfer(const ReportTransfer &, bool) override { return headings == 1; }
    bool driver(const ReportDriver &) override { return headings == 1; }
    bool finish(const ReportTotals &, QString *) override { return true; }
    void cancel() override {}
    QString writeError() const override { return QString(); }
};

TEST_F(RecordsServer, TheBatchReportNamesTheStationsOfItsRecords)
{
    use(freshDatabase());
    setRecordsStation(QStringLiteral("Line 2"));
    report_fixture::transfer("2026-01-05 08:00:00", report_fixture::kA, "400", "Family A");
    report_fixture::driver("2026-01-05 08:10:00", report_fixture::kA, "S1");
    setRecordsStation(QStringLiteral("Line 1"));
    report_fixture::driver("2026-01-05 08:20:00", report_fixture::kA, "S2");
    struct Case {
        const char *station;
        QStringList stations;
    };
    const Case cases[] = {{"", {"Line 1", "Line 2"}}, {"Line 2", {"Line 2"}}, {"Line 3", {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.station);
        ReportSelection selection;
        selection.station = QString::fromLatin1(c.station);
        HeadingOfReport writer;
        QString error;
        ASSERT_TRUE(WriteBatchReport(activeRecordsStore(), selection, writer, dir.filePath("r"), &error, nullptr, {},
                                     QStringLiteral("B-17")))
            << error.toStdString();
        EXPECT_EQ(writer.headings, 1);
        EXPECT_EQ(writer.seen.stations, c.stations);
        EXPECT_EQ(writer.seen.batch, "B-17");
    }
}

// ---- Several stations ------------------------------------------------------------

TEST_F(RecordsServer, TwoStationsWritingAtOnceLoseAndDuplicateNothing)
{
    const QString url = freshDatabase();
    const QString programmer = QStringLiteral("0x0180A2B3");
    {
        PostgresStore first(url);
        first.setStation(QStringLiteral("A"));
        QStringList values(22);
        values[0] = programmer;
        values[9] = QStringLiteral("500"); // nomCurrent
        const StoreResult r = first.insert(PendingRecord::make(PendingRecord::Kind::Settings, values), false,
                                           BusyBudget(1000));
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
    constexpr int kEach = 1000;
    std::atomic<int> failures{0};
    auto station = [&](const QString &name) {
        PostgresStore store(url);
        store.setStation(name);
        for (int i = 0; i < kEach; ++i) {
            const BusyBudget budget(1000);
            QStringList texts;
            if (!store.lookUpSettings(programmer, QString(), budget, &texts).ok())
                ++failures;
            const QStringList values = QStringList{"0xFFAA0001", "2.10", programmer, name + QString::number(i)} + texts;
            if (!store.insert(PendingRecord::make(PendingRecord::Kind::Driver, values), false, budget).inserted)
                ++failures;
        }
    };
    std::thread a(station, QStringLiteral("A")), b(station, QStringLiteral("B"));
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(server->exec(url, "SELECT count(*) FROM driver_records"), 2 * kEach);
    EXPECT_EQ(server->exec(url, "SELECT count(DISTINCT \"serialNumber\") FROM driver_records"), 2 * kEach);
    EXPECT_EQ(server->exec(url, "SELECT count(*) FROM driver_records WHERE station = 'B'"), kEach);
    EXPECT_EQ(server->exec(url, "SELECT count(*) FROM driver_records WHERE \"nomCurrent\" IS DISTINCT FROM '500'"), 0);

    // A settings record station B writes now is the one station A's lookup finds.
    PostgresStore b2(url), a2(url);
    b2.setStation(QStringLiteral("B"));
    QStringList values(22);
    values[0] = programmer;
    values[9] = QStringLiteral("700");
    ASSERT_TRUE(b2.insert(PendingRecord::make(PendingRecord::Kind::Settings, values), false, BusyBudget(1000)).ok());
    QStringList texts;
    ASSERT_TRUE(a2.lookUpSettings(programmer, QString(), BusyBudget(1000), &texts).ok());
    EXPECT_EQ(texts.value(0), "700");

    // The report and the settings read-back of one station.
    SQLiteAnswerClass report;
    QString error;
    ASSERT_TRUE(a2.query(RecordQuery::DriversReport, 500, QStringLiteral("A"), report, &error)) << error.toStdString();
    ASSERT_EQ(report.GetRowCount(), 500);
    for (int r = 0; r < report.GetRowCount(); ++r)
        ASSERT_TRUE(cell(report, "serialNumber", r).startsWith(QLatin1Char('A'))) << r;
}

TEST_F(RecordsServer, TwoStationsRecordingTheSameDriversMarkAllButOneRecordOfEachAsRepeat)
{
    const QString url = freshDatabase();
    constexpr int kDrivers = 300;
    std::atomic<int> repeats{0}, failures{0};
    auto station = [&](const QString &name) {
        PostgresStore store(url);
        store.setStation(name);
        for (int i = 0; i < kDrivers; ++i) {
            QStringList values = QStringList{"0xFFAA0001", "2.10", "0x0180A2B3", QString::number(i)};
            values += QStringList(13, QStringLiteral("NULL"));
            const StoreResult r =
                store.insert(PendingRecord::make(PendingRecord::Kind::Driver, values), false, BusyBudget(5000));
            if (!r.inserted)
                ++failures;
            if (r.repeat)
                ++repeats;
        }
    };
    std::thread a(station, QStringLiteral("A")), b(station, QStringLiteral("B"));
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(repeats.load(), kDrivers);
    EXPECT_EQ(server->exec(url, "SELECT count(*) FROM driver_records"), 2 * kDrivers);
    // Each driver: one record unmarked, the other marked, whichever station came first.
    EXPECT_EQ(server->exec(url, "SELECT count(*) FROM (SELECT \"serialNumber\" FROM driver_records "
                                "GROUP BY \"serialNumber\" HAVING sum(\"repeat\") = 1) AS x"),
              kDrivers);
}

TEST_F(RecordsServer, ASchemaOfTheEarlierVersionGetsTheRepeatMarkAndTheVerifications)
{
    const QString url = freshDatabase();
    use(url);
    ASSERT_EQ(server->exec(url, "SELECT max(version) FROM records_schema_version"), PostgresStore::schemaVersion());
    // Back to the schema before the repeat mark, with a driver record of it.
    ASSERT_EQ(server->exec(url, "DROP TABLE verification_records; ALTER TABLE driver_records DROP COLUMN \"repeat\"; "
                                "DELETE FROM records_schema_version WHERE version > 1; "
                                "INSERT INTO driver_records (record_id, station, record_time, \"serialNumber\") "
                                "VALUES ('old-1', 'old-pc', now(), '0000000000000007');"),
              0)
        << server->error().toStdString();
    use(dir.filePath("between")); // the next store object connects afresh and brings the schema up to date
    use(url);
    EXPECT_EQ(server->exec(url, "SELECT max(version) FROM records_schema_version"), PostgresStore::schemaVersion());
    bool repeat = false;
    ASSERT_EQ(WriteDriversToDatabaseInAppdataWithSettings("2.10", "0x01", "0x0180A2B3", "0000000000000007", &repeat),
              RecordFate::Written);
    EXPECT_TRUE(repeat);
    EXPECT_EQ(server->exec(url, "SELECT \"repeat\" FROM driver_records WHERE record_id = 'old-1'"), 0);
    EXPECT_EQ(WriteVerificationRecord({"0000000000000007", "0x0180A2B3", "1", "PASS", ""}), RecordFate::Written);
    EXPECT_EQ(server->exec(url, "SELECT count(*) FROM verification_records"), 1);
}

// ---- The server away ---------------------------------------------------------------

TEST_F(RecordsServer, ServerAwayKeepsRecordsPendingAndFlushWritesEachOnce)
{
    PgTestServer own(true); // stopped and started by this test alone
    ASSERT_TRUE(own.ok()) << own.error().toStdString();
    const QString url = own.freshDatabase();
    ASSERT_FALSE(url.isEmpty()) << own.error().toStdString();
    use(url);
    const QString programmer = QStringLiteral("0x0180A2B3");
    ASSERT_EQ(WriteSettingsRecord(ProgrammerSettings(programmer, "500")), RecordFate::Written);
    ASSERT_EQ(WriteDriversToDatabaseInAppdataWithSettings("2.10", "0x01", programmer, "0000000000000001"),
              RecordFate::Written);

    ASSERT_TRUE(own.pause()) << own.error().toStdString();
    EXPECT_EQ(WriteDriversToDatabaseInAppdataWithSettings("2.10", "0x01", programmer, "0000000000000002"),
              RecordFate::Pending);
    EXPECT_EQ(WriteSettingsRecord(ProgrammerSettings(programmer, "600")), RecordFate::Pending);
    EXPECT_EQ(WriteDriversToDatabaseInAppdataWithSettings("2.10", "0x01", programmer, "0000000000000003"),
              RecordFate::Pending);
    QList<PendingRecord> pending;
    ASSERT_TRUE(ReadPendingRecords(&pending, nullptr));
    ASSERT_EQ(pending.size(), 3);
    EXPECT_TRUE(pending[2].lookupDeferred); // the settings could not be looked up
    QString error;
    EXPECT_EQ(FlushPendingRecords(&error), 3); // still away
    EXPECT_TRUE(error.contains("cannot be reached")) << error.toStdString();

    ASSERT_TRUE(own.resume()) << own.error().toStdString();
    EXPECT_EQ(FlushPendingRecords(&error), 0) << error.toStdString();
    EXPECT_EQ(own.exec(url, "SELECT count(*) FROM driver_records"), 3);
    EXPECT_EQ(own.exec(url, "SELECT count(*) FROM settings_records"), 2);
    // Serial 3 was recorded after the 600 settings record: its lookup ran when it was moved in.
    EXPECT_EQ(own.exec(url, "SELECT \"nomCurrent\" FROM driver_records WHERE \"serialNumber\" = '0000000000000003'"),
              600);

    // A stop after the records went in but before the journal was rewritten: the
    // same records again are recognised by their ids.
    PendingJournal journal(PendingRecordsJournalPath());
    for (const PendingRecord &r : pending)
        ASSERT_TRUE(journal.append(r, nullptr));
    EXPECT_EQ(FlushPendingRecords(&error), 0) << error.toStdString();
    EXPECT_EQ(own.exec(url, "SELECT count(*) FROM driver_records"), 3);
    EXPECT_EQ(own.exec(url, "SELECT count(*) FROM settings_records"), 2);
}

// ---- The command line -----------------------------------------------------------------

struct WrongStore {
    const char *name;
    QStringList args;
    QStringList environment;
    const char *message;
};

TEST_F(RecordsServer, StoreThatCannotBeUsedIsNamedAtStartWithExitStatus1)
{
    ASSERT_TRUE(TavelNfcIsBuilt());
    const QString password = QStringLiteral("postgresql://tavel:secret@localhost/records");
    const WrongStore cases[] = {
        {"password in the URI", {"records", "drivers", "--records", password}, {}, "must not carry a password"},
        {"password in the query", {"records", "drivers", "--records", "postgresql:///db?password=x"}, {},
         "must not carry a password"},
        {"password from the environment variable", {"records", "drivers"}, {"TAVEL_RECORDS_URL=" + password},
         "must not carry a password"},
        {"no server on the socket", {"records", "export", "--csv", dir.filePath("x.csv"), "--records",
                                     "postgresql:///db?host=" + dir.filePath("nowhere")}, {}, "cannot be reached"},
        {"another kind of database", {"records", "flush", "--records", "mysql://localhost/records"}, {},
         "neither a postgresql:// URI nor a folder"},
        {"send refuses before the port", {"send", dir.filePath("none.set"), "--port", "/dev/null", "--records",
                                          password}, {}, "must not carry a password"},
    };
    for (const WrongStore &c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = cli(c.args, dir.filePath("home"), c.environment);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("x.csv")));
}

TEST_F(RecordsServer, ImportTwiceAddsOnceAndStationFilters)
{
    ASSERT_TRUE(TavelNfcIsBuilt());
    const QString source = dir.filePath("old-pc");
    use(source);
    const QString programmer = QStringLiteral("0x0180A2B3");
    ASSERT_EQ(WriteSettingsRecord(ProgrammerSettings(programmer, "500")), RecordFate::Written);
    for (const char *serial : {"0000000000000001", "0000000000000002", "0000000000000003"})
        ASSERT_EQ(WriteDriversToDatabaseInAppdataWithSettings("2.10", "0x01", programmer, serial), RecordFate::Written);
    const QStringList sqliteLines = ProgrammedDriversReportLines(500);
    ASSERT_EQ(sqliteLines.size(), 3);

    const QString url = freshDatabase();
    const QString home = dir.filePath("home");
    const QStringList import = {"records", "import", "--from", source, "--records", url, "--station", "old-pc"};
    CliRun r = cli(import, home);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("4 record(s) imported, 0 already there")) << r.out.toStdString();
    // Again on a terminal: the progress line counts every record of both files.
    PseudoTerminal terminal;
    ASSERT_FALSE(terminal.deviceName().isEmpty());
    r = cli(import, home, {}, terminal.deviceName());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("0 record(s) imported, 4 already there")) << r.out.toStdString();
    const QByteArray shown = terminal.readAll();
    EXPECT_TRUE(shown.startsWith("\rrecords import: 0% (0 of 4 records)\x1b[K")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("\rrecords import: 100% (4 of 4 records)\x1b[K\r\n")) << shown.toStdString();
    EXPECT_EQ(server->exec(url, "SELECT count(*) FROM driver_records"), 3);
    EXPECT_EQ(server->exec(url, "SELECT count(*) FROM settings_records"), 1);

    // The report of the server shows the lines of the files, for that station only.
    r = cli({"records", "drivers", "--records", url, "--station", "old-pc"}, home);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts), sqliteLines);
    r = cli({"records", "drivers", "--records", url, "--station", "another-pc"}, home);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.trimmed().isEmpty()) << r.out.toStdString();

    const QString csv = dir.filePath("old-pc.csv");
    r = cli({"records", "export", "--csv", csv, "--records", url, "--station", "old-pc"}, home);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith(",station,repeat"));
    EXPECT_TRUE(lines[1].contains(",500,")) << lines[1].toStdString(); // the settings joined in
    EXPECT_TRUE(lines[3].endsWith(",old-pc,0"));
}

TEST_F(RecordsServer, SendAgainstTheSimulatorLeavesItsRecordsOnTheServer)
{
    ASSERT_TRUE(TavelNfcIsBuilt());
    if (!kHaveDevsim)
        GTEST_SKIP() << "the simulator runs on POSIX systems only";
    const QString settingsPath = dir.filePath("drivers.set");
    ASSERT_TRUE(WritePairedSettingsFile(settingsPath));
    const QString url = freshDatabase();
    DevsimProcess sim({"--drivers", "2"});
    ASSERT_TRUE(sim.ready()) << sim.error().toStdString();
    CliRun r = cli({"send", settingsPath, "--port", sim.pty(), "--timeout", "8000", "--ack-timeout", "500",
                    "--drivers", "2", "--records", url, "--station", "line-1"},
                   dir.filePath("station-1"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    // A second station (its own data folder, the URL from its environment) lists them.
    r = cli({"records", "drivers"}, dir.filePath("station-2"), {"TAVEL_RECORDS_URL=" + url});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(lines[0].contains("0x01A2B3C4")) << lines[0].toStdString();
    r = cli({"records", "settings", "--station", "line-1"}, dir.filePath("station-2"), {"TAVEL_RECORDS_URL=" + url});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed().split('\n').size(), 1) << r.out.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("station-2/NFC configuration Software Tavel/database/"
                                            "programmedDriversData_ver_1.db")));
}

} // namespace
