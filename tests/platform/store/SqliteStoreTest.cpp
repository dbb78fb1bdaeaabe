#include "platform/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace cd {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();

// A file that cannot be opened gives an empty string, not an error.
std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Runs SQL on the file through a connection of its own, the way another tool would.
void rawExec(const fs::path& path, const char* sql)
{
    sqlite3* db = nullptr;
    // An ASSERT in a helper returns from the helper only; the calling test goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message is allocated by SQLite and must go back through sqlite3_free, which accepts null
    // when there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Files the store moved aside, without their -wal/-shm companions.
std::vector<fs::path> movedAside(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The companions share the prefix of their database, so without the suffix checks one
        // moved database could count as several.
        if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm") &&
            !name.ends_with("-journal"))
            found.push_back(entry.path());
    }
    return found;
}

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/cd-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        log_.setEchoToStderr(false);
    }

    void TearDown() override
    {
        // The error_code overload reports trouble here instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    std::unique_ptr<SqliteStore> open() { return SqliteStore::open(folder_, log_); }

    // Runs `child` in a forked process on its own store, which answers one status
    // character and is then killed (SIGKILL) while it waits. The answer, or 0 when it
    // died first.
    char runThenKill(const std::function<char(SqliteStore&, Log&)>& child)
    {
        int fds[2];
        if (pipe(fds) != 0) return 0;
        const pid_t pid = fork();
        if (pid < 0) return 0;
        if (pid == 0) {
            close(fds[0]);
            Log log;
            log.setEchoToStderr(false);
            auto store = SqliteStore::open(folder_, log);
            const char status = child(*store, log);
            if (::write(fds[1], &status, 1) != 1) _exit(1);
            for (;;) pause();
        }
        close(fds[1]);
        char status = 0;
        if (::read(fds[0], &status, 1) != 1) status = 0;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(fds[0]);
        return status;
    }
    fs::path dbPath() const { return folder_ / "settings.db"; }

    fs::path folder_;
    Log log_;
};

TEST_F(SqliteStoreTest, ValuesRoundTripAndSurviveReopen)
{
    struct Entry {
        std::string key;
        std::int32_t value;
    };
    // Each key must come back with its own value whatever characters it holds: SQL text, quotes,
    // placeholders, an embedded null, nothing at all, or non-ASCII letters. The two limits show
    // that the full 32-bit range fits.
    const std::vector<Entry> entries = {
        {"Coins", 1250},
        {"Level7", 3},
        {"LevelReward7", -40}, // shares a prefix with Level7
        {"level7", 9},         // keys are case-sensitive
        {"Lowest", int32Min},
        {"Highest", int32Max},
        {"a'); DROP TABLE settings;--", 77},
        {"\"quoted\" and 'quoted' ?1 %s", 5},
        {std::string("nul\0byte", 8), 8}, // must not collapse into "nul"
        {"nul", 81},
        {"", 12},
        {"Épée ✓", 13},
    };

    {
        // The inner scope destroys this store before the second one opens, so the later reads come
        // from the file and not from the first store's memory.
        auto store = open();
        ASSERT_EQ(store->path(), dbPath());
        store->write("Coins", 1); // overwritten below
        for (const auto& [key, value] : entries) {
            if (key.empty())
                store->write(std::string_view{}, value); // a default view has a null data pointer
            else
                store->write(key, value);
        }
        for (const auto& [key, value] : entries) EXPECT_EQ(store->read(key), value) << "key '" << key << "'";
        // A key that was never written reads as 0, with no log line.
        EXPECT_EQ(store->read("Level8"), 0);
    }

    auto store = open();
    for (const auto& [key, value] : entries) EXPECT_EQ(store->read(key), value) << "after reopen, key '" << key << "'";
    EXPECT_EQ(store->read("Level8"), 0);
    // "Level" is only a prefix of stored keys; a prefix match would return a value here.
    EXPECT_EQ(store->read("Level"), 0);
    // The streamed part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log_.lines().empty()) << log_.lines().front();
}

// Other tools (support scripts, migrations) read the file directly.
TEST_F(SqliteStoreTest, FileHoldsOneTableInWalMode)
{
    auto store = open();
    store->write("Coins", 5);
    store->write("Coins", 6);
    store->write("Gems", -2);

    sqlite3* db = nullptr;
    // The store is still open, so this second connection sees what the writes have already
    // committed, not what closing would add.
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
    // Flattens a result into one string: commas between columns, a semicolon after each row. Two
    // rows of two columns give "Coins,6;Gems,-2;".
    const auto query = [&](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sql;
        std::string rows;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto* text = sqlite3_column_text(stmt, c);
                rows += text ? reinterpret_cast<const char*>(text) : "NULL";
                rows += c + 1 < sqlite3_column_count(stmt) ? "," : ";";
            }
        }
        sqlite3_finalize(stmt);
        return rows;
    };
    // The GLOB filter drops names SQLite reserves for itself, such as the index it may create for
    // a primary key.
    EXPECT_EQ(query("SELECT type, name FROM sqlite_schema WHERE name NOT GLOB 'sqlite_*'"), "table,settings;");
    // A single Coins row holding 6 shows that the second write replaced the first instead of
    // adding a row.
    EXPECT_EQ(query("SELECT key, value FROM settings ORDER BY key"), "Coins,6;Gems,-2;");
    EXPECT_EQ(query("PRAGMA journal_mode"), "wal;");
    sqlite3_close(db);
}

// Each round is a fresh process killed right after write() returns, so a write that
// is still buffered, or waits for a later commit or for close, gets lost.
TEST_F(SqliteStoreTest, AcknowledgedWritesSurviveKill)
{
    constexpr int rounds = 50;
    for (int round = 1; round <= rounds; ++round) {
        const char status = runThenKill([round](SqliteStore& store, Log& log) {
            // The previous round's process died the same way; its writes must be back.
            char answer = store.read("Latest") == round - 1 ? 'y' : 'n';
            store.write("Round" + std::to_string(round), round * 1000);
            store.write("Latest", round);
            if (!log.lines().empty()) answer = 'e';
            return answer;
        });
        ASSERT_NE(status, 0) << "round " << round << ": child died before acknowledging";
        ASSERT_NE(status, 'n') << "round " << round << ": earlier rounds were lost";
        ASSERT_NE(status, 'e') << "round " << round << ": child logged a problem";
    }

    auto store = open();
    for (int round = 1; round <= rounds; ++round) EXPECT_EQ(store->read("Round" + std::to_string(round)), round * 1000);
    EXPECT_EQ(store->read("Latest"), rounds);
}

// A process killed in the middle of writes kept together leaves none of them; one
// killed after the pair ended leaves all of them.
TEST_F(SqliteStoreTest, WritesKeptTogetherSurviveAKillAllOrNone)
{
    for (const bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "killed after the end" : "killed between the writes");
        const char status = runThenKill([ended](SqliteStore& store, Log& log) {
            store.beginWritesTogether();
            store.write("Coins", 500);
            store.beginWritesTogether(); // nested: the outer pair decides
            store.write("Granted", 1);
            store.endWritesTogether();
            if (ended) store.endWritesTogether();
            return store.read("Granted") == 1 && log.lines().empty() ? 'y' : 'e';
        });
        ASSERT_EQ(status, 'y');
        auto store = open();
        EXPECT_EQ(store->read("Coins"), ended ? 500 : 0);
        EXPECT_EQ(store->read("Granted"), ended ? 1 : 0);
        store.reset();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
}

// Rows another tool put in a file of the right shape. One odd row must not cost the
// others, and nothing here makes the file corrupt.
TEST_F(SqliteStoreTest, OddRowsAreClampedOrIgnored)
{
    // 1099511627776 is 2^40, well outside 32 bits. An INTEGER column converts only what it can
    // without loss, so 'lots' stays text and 2.5 stays a real number. The x'41' key is a blob
    // holding the byte of the letter A.
    rawExec(dbPath(), "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                      "INSERT INTO settings VALUES('Huge', 1099511627776), ('Tiny', -1099511627776),"
                      "('JustFits', 2147483647), ('Words', 'lots'), ('Half', 2.5), ('Fine', 5);"
                      "INSERT INTO settings VALUES(x'41', 9);");

    auto store = open();
    EXPECT_EQ(store->read("Huge"), int32Max);
    EXPECT_EQ(store->read("Tiny"), int32Min);
    // This is the 32-bit maximum itself, so the value is exact here and not the result of
    // clamping.
    EXPECT_EQ(store->read("JustFits"), int32Max);
    EXPECT_EQ(store->read("Words"), 0);
    EXPECT_EQ(store->read("Half"), 0);
    EXPECT_EQ(store->read("A"), 0); // the blob key x'41' is not the text key "A"
    EXPECT_EQ(store->read("Fine"), 5);
    // Clamping changes the value the caller sees, so it has to be logged with the key.
    EXPECT_TRUE(log_.contains("'Huge'"));
    EXPECT_TRUE(movedAside(folder_).empty());

    // A clamped key is still an ordinary one: a new write replaces the oversized row, and the
    // reopened file gives 7.
    store->write("Huge", 7);
    store.reset();
    EXPECT_EQ(open()->read("Huge"), 7);
}

// The hook after a write is what copies the file out to the browser's storage: it must
// follow every write that reached the file and no other.
TEST_F(SqliteStoreTest, FailedWriteIsLoggedAndStaysReadable)
{
    auto store = open();
    int hooked = 0;
    store->setAfterWrite([&hooked] { ++hooked; });
    store->write("Coins", 10);
    EXPECT_EQ(hooked, 1);

    // Tests run as root, which ignores file modes, so a second writer holding the
    // lock is what makes the write fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 0);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->write("Coins", 20);
    EXPECT_EQ(store->read("Coins"), 20);
    EXPECT_EQ(hooked, 1);
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_TRUE(log_.contains("'Coins'"));
    EXPECT_TRUE(log_.contains("database is locked"));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Once the lock is gone the store writes again.
    store->write("Gems", 3);
    EXPECT_EQ(hooked, 2);
    EXPECT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(store->read("Coins"), 20);
    store.reset();
    EXPECT_EQ(open()->read("Gems"), 3);
}

// Places where no database can live. The store still works for the run, from memory.
TEST_F(SqliteStoreTest, UnusableLocationRunsFromMemory)
{
    writeBytes(folder_ / "plain-file", "x");
    fs::create_directory(folder_ / "db-is-folder");
    fs::create_directory(folder_ / "db-is-folder" / "settings.db");

    for (const fs::path& location : {folder_ / "plain-file" / "sub", folder_ / "db-is-folder"}) {
        SCOPED_TRACE(location.string());
        log_.clear();
        auto store = SqliteStore::open(location, log_);
        EXPECT_FALSE(store->persistent());
        EXPECT_FALSE(log_.lines().empty());
        bool hooked = false;
        store->setAfterWrite([&hooked] { hooked = true; });
        store->write("Coins", 4);
        EXPECT_EQ(store->read("Coins"), 4);
        EXPECT_FALSE(hooked) << "nothing reached a file";
    }
    EXPECT_TRUE(fs::is_directory(folder_ / "db-is-folder" / "settings.db")); // left alone
}

// One way to spoil settings.db before the store opens it. The name doubles as the test's name, and
// make is a plain function pointer, so the lambdas in the table cannot capture anything.
struct BrokenFile {
    const char* name;
    bool corrupt; // false: SQLite reads it as an empty database, which is fine
    void (*make)(const fs::path& db);
};

// GoogleTest finds this by argument-dependent lookup and prints the name; otherwise it would dump
// the struct's raw bytes.
void PrintTo(const BrokenFile& broken, std::ostream* out) { *out << broken.name; }

class SqliteStoreBrokenFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<BrokenFile> {};

const BrokenFile brokenFiles[] = {
    {"RandomBytes", true,
     [](const fs::path& db) {
         // The fixed seed gives the same bytes on every run, so a failure can be repeated.
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& byte : bytes) byte = char(random());
         writeBytes(db, bytes);
     }},
    {"TruncatedDatabase", true,
     [](const fs::path& db) {
         // One transaction around the 2001 inserts avoids a commit to disk for each. Values start
         // at 1, so Coins1 holds 2 and cannot be mistaken for a missing key, which reads 0.
         std::string sql = "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL); BEGIN;";
         for (int i = 0; i < 2000; ++i)
             sql += "INSERT INTO settings VALUES('Coins" + std::to_string(i) + "', " + std::to_string(i + 1) + ");";
         sql += "INSERT INTO settings VALUES('Coins', 99); COMMIT;";
         rawExec(db, sql.c_str());
         // Keeps the start of the file, including its SQLite header, but loses the pages behind
         // it, so a check of the header alone would not notice the damage.
         fs::resize_file(db, fs::file_size(db) / 2);
     }},
    {"SettingsTableOfOtherShape", true,
     [](const fs::path& db) {
         // The table name is right, but value is text and key is no primary key.
         rawExec(db, "CREATE TABLE settings(key TEXT, value TEXT); INSERT INTO settings VALUES('Coins', '99');");
     }},
    {"UnrelatedTable", true,
     [](const fs::path& db) {
         rawExec(db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('Coins', 99);");
     }},
    {"ZeroLength", false, [](const fs::path& db) { writeBytes(db, ""); }},
};

TEST_P(SqliteStoreBrokenFileTest, OpensFreshAndKeepsTheOldBytes)
{
    const BrokenFile& broken = GetParam();
    broken.make(dbPath());
    // Read before the store opens, because opening may move the file and put a new one in its
    // place.
    const std::string original = readBytes(dbPath());

    auto store = open();
    EXPECT_TRUE(store->persistent());
    // Several of the broken files hold 99 for Coins, and the truncated one was built with 2 for
    // Coins1. Zeros show that nothing was salvaged into the fresh store.
    EXPECT_EQ(store->read("Coins"), 0);
    EXPECT_EQ(store->read("Coins1"), 0);

    const std::vector<fs::path> moved = movedAside(folder_);
    if (broken.corrupt) {
        ASSERT_EQ(moved.size(), 1u);
        // Compared inside EXPECT_TRUE so that a mismatch does not print kilobytes of binary data.
        EXPECT_TRUE(readBytes(moved[0]) == original) << "moved file was changed";
        EXPECT_TRUE(log_.contains(moved[0].string())) << "log does not name " << moved[0];
    } else {
        EXPECT_TRUE(moved.empty());
        EXPECT_TRUE(log_.lines().empty()) << log_.lines().front();
    }

    store->write("Coins", 42);
    store.reset();
    // Drops the message about the moved file, so the check below sees only what the second open
    // logs.
    log_.clear();
    store = open();
    EXPECT_EQ(store->read("Coins"), 42);
    EXPECT_TRUE(log_.lines().empty()) << "fresh file rejected: " << log_.lines().front();
    // The same count as before: the store must accept the file it created itself and not move that
    // aside too.
    EXPECT_EQ(movedAside(folder_).size(), moved.size());
}

// The generator turns each BrokenFile name into the test's name, so names must be unique and
// contain only characters GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(, SqliteStoreBrokenFileTest, ::testing::ValuesIn(brokenFiles),
                         [](const auto& test) { return std::string(test.param.name); });

// A WAL next to a corrupt file goes with it, untouched, under the paired name.
TEST_F(SqliteStoreTest, CorruptFileTakesItsWalAlong)
{
    const std::string db = "not a database, not even close";
    const std::string wal = "leftover write-ahead log bytes";
    writeBytes(dbPath(), db);
    writeBytes(folder_ / "settings.db-wal", wal);

    auto store = open();
    const std::vector<fs::path> moved = movedAside(folder_);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(readBytes(moved[0]), db);
    fs::path movedWal = moved[0];
    // += appends to the file name itself, while / would add a folder level.
    movedWal += "-wal";
    EXPECT_EQ(readBytes(movedWal), wal);
}

// A run killed after any number of the renames that move a corrupt file aside: the next
// start must still find every byte of the journal, beside whichever copy of the file.
TEST_F(SqliteStoreTest, AKillWhileMovingAsideLosesNoJournal)
{
    const std::string db = "not a database, not even close";
    const std::string wal = "leftover write-ahead log bytes";
    const std::string shm = "shared memory index bytes";
    for (int renamesBeforeKill = 0; renamesBeforeKill <= 3; ++renamesBeforeKill) {
        SCOPED_TRACE(renamesBeforeKill);
        TearDown();
        SetUp();
        writeBytes(dbPath(), db);
        writeBytes(folder_ / "settings.db-wal", wal);
        writeBytes(folder_ / "settings.db-shm", shm);

        int renames = 0;
        const RenameFile killedPartway = [&](const fs::path& from, const fs::path& to, std::error_code& ec) {
            if (renames++ < renamesBeforeKill) renameFile(from, to, ec);
            else ec = std::make_error_code(std::errc::interrupted);
        };
        std::error_code ec;
        moveDatabaseFiles(dbPath(), folder_ / "settings.db.corrupt-20270101-000000", ec, killedPartway);
        open().reset();

        std::vector<std::string> contents;
        for (const auto& entry : fs::directory_iterator(folder_)) contents.push_back(readBytes(entry.path()));
        EXPECT_NE(std::find(contents.begin(), contents.end(), wal), contents.end());
        EXPECT_NE(std::find(contents.begin(), contents.end(), db), contents.end());
    }
}

// Two bad files within the same second must not land on one name.
TEST_F(SqliteStoreTest, SecondCorruptFileDoesNotReplaceTheFirst)
{
    writeBytes(dbPath(), "first broken file");
    // Opens and closes at once: the open moves the bad file aside, and the close lets the next
    // writeBytes replace the fresh database.
    open().reset();
    writeBytes(dbPath(), "second broken file");
    open().reset();

    std::vector<std::string> contents;
    for (const fs::path& path : movedAside(folder_)) contents.push_back(readBytes(path));
    // Directory iteration has no fixed order, so the contents are sorted before comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file"}));
}

} // namespace
} // namespace cd
