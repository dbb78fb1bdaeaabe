#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace cd {

namespace {

namespace fs = std::filesystem;

// Only the game writes this file, so a lock means something else holds it for a
// moment (a backup tool, a second copy of the game). Waiting a little rides that out
// without stalling the frame for long.
constexpr int busyTimeoutMs = 50;

constexpr std::string_view companionSuffixes[] = {"-wal", "-shm", "-journal"};

struct StmtDeleter {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

int prepare(sqlite3* db, std::string_view sql, Stmt& out, unsigned flags = 0)
{
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql.data(), int(sql.size()), flags, &raw, nullptr);
    out.reset(raw);
    return rc;
}

bool isCorruption(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string columnText(sqlite3_stmt* stmt, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    return std::string(text, std::size_t(sqlite3_column_bytes(stmt, column)));
}

// SQL names and type names are case-insensitive.
bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool taken(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path withSuffix(fs::path path, std::string_view suffix)
{
    path += suffix;
    return path;
}

} // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& folder, Log& log)
{
    std::unique_ptr<SqliteStore> store(new SqliteStore(folder / fileName, log));
    store->connect();
    return store;
}

SqliteStore::SqliteStore(std::filesystem::path path, Log& log) : path_(std::move(path)), log_(log) {}

SqliteStore::~SqliteStore() { closeDb(); }

std::int32_t SqliteStore::read(std::string_view key) const
{
    const auto it = cache_.find(key);
    return it == cache_.end() ? 0 : it->second;
}

StoreValues SqliteStore::values() const
{
    StoreValues all(cache_.begin(), cache_.end());
    std::sort(all.begin(), all.end());
    return all;
}

void SqliteStore::write(std::string_view key, std::int32_t value)
{
    if (auto it = cache_.find(key); it != cache_.end())
        it->second = value;
    else
        cache_.emplace(std::string(key), value);

    if (!upsert_) return; // running from memory; open already said so

    // An empty string_view may carry a null pointer, which SQLite would bind as NULL.
    const char* text = key.empty() ? "" : key.data();
    int rc = sqlite3_bind_text64(upsert_, 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE)
        log_.error("cannot save setting '" + std::string(key) + "' to " + path_.string() + ": " + sqlite3_errmsg(db_));
    sqlite3_reset(upsert_);
    // The key binding points into the caller's memory.
    sqlite3_clear_bindings(upsert_);
    if (rc == SQLITE_DONE && afterWrite_) afterWrite_();
}

void SqliteStore::beginWritesTogether()
{
    if (togetherDepth_++ > 0 || !db_) return;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        log_.error("cannot start writing settings together to " + path_.string() + ": " + sqlite3_errmsg(db_));
}

void SqliteStore::endWritesTogether()
{
    if (togetherDepth_ == 0 || --togetherDepth_ > 0 || !db_) return;
    if (sqlite3_get_autocommit(db_)) return; // the begin failed and said so
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        log_.error("cannot save settings written together to " + path_.string() + ": " + sqlite3_errmsg(db_));
}

void SqliteStore::connect()
{
    const fs::path folder = path_.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            log_.error("cannot create settings folder " + folder.string() + ": " + ec.message() +
                       "; settings will not be saved this run");
            return;
        }
    }

    for (int attempt = 0;; ++attempt) {
        const Outcome outcome = tryOpen();
        if (outcome.verdict == Verdict::ok) return;
        closeDb();
        cache_.clear();
        // A fresh file that fails too is not the file's fault; stop rather than move it again.
        if (outcome.verdict == Verdict::unusable || attempt > 0) {
            log_.error("cannot open settings file " + path_.string() + ": " + outcome.reason +
                       "; settings will not be saved this run");
            return;
        }
        if (!moveAside(outcome.reason)) return;
    }
}

SqliteStore::Outcome SqliteStore::failure(int rc, std::string_view what) const
{
    std::string reason(what);
    reason += ": ";
    reason += db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return {isCorruption(rc) ? Verdict::corrupt : Verdict::unusable, std::move(reason)};
}

SqliteStore::Outcome SqliteStore::tryOpen()
{
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return failure(rc, "open");
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    // Until the file is known to be ours, closing must not checkpoint a WAL into it:
    // a file that gets moved aside keeps exactly the bytes it had.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    {
        Stmt check;
        rc = prepare(db_, "PRAGMA quick_check", check);
        if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return failure(rc, "integrity check");
        const std::string result = columnText(check.get(), 0);
        if (result != "ok") return {Verdict::corrupt, "integrity check: " + result};
    }

    bool hasTable = false;
    if (Outcome schema = checkSchema(hasTable); schema.verdict != Verdict::ok) return schema;

    // WAL makes a commit one append, and no crash of the game loses a committed write.
    // With synchronous=NORMAL a power cut may drop the last writes but cannot corrupt
    // the file; an fsync per write would cost far more than that is worth.
    {
        Stmt mode;
        rc = prepare(db_, "PRAGMA journal_mode=WAL", mode);
        if (rc == SQLITE_OK) rc = sqlite3_step(mode.get());
        if (isCorruption(rc)) return failure(rc, "journal mode");
        if (rc != SQLITE_ROW || !sameName(columnText(mode.get(), 0), "wal"))
            log_.warning("settings file " + path_.string() + " cannot use WAL; writes will be slower");
    }
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(rc, "synchronous mode");

    // Created only when missing, so a write-protected file with our table still loads.
    if (!hasTable) {
        rc = sqlite3_exec(db_, "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", nullptr, nullptr,
                          nullptr);
        if (rc != SQLITE_OK) return failure(rc, "create table");
    }

    if (Outcome load = loadValues(); load.verdict != Verdict::ok) return load;

    Stmt upsert;
    rc = prepare(db_, "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 upsert, SQLITE_PREPARE_PERSISTENT);
    if (rc != SQLITE_OK) return failure(rc, "prepare write");
    upsert_ = upsert.release();

    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {Verdict::ok, {}};
}

// The file must hold our one table with our columns, or nothing at all (a new or
// zero-length file). Anything else is not a settings file, whatever wrote it.
SqliteStore::Outcome SqliteStore::checkSchema(bool& hasTable)
{
    Stmt objects;
    int rc = prepare(db_, "SELECT type, name FROM sqlite_schema WHERE name NOT GLOB 'sqlite_*'", objects);
    if (rc != SQLITE_OK) return failure(rc, "reading schema");
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
        const std::string type = columnText(objects.get(), 0);
        const std::string name = columnText(objects.get(), 1);
        if (type == "table" && sameName(name, "settings"))
            hasTable = true;
        else
            return {Verdict::corrupt, "unexpected " + type + " '" + name + "'"};
    }
    if (rc != SQLITE_DONE) return failure(rc, "reading schema");
    if (!hasTable) return {Verdict::ok, {}};

    struct Column {
        std::string name;
        std::string type;
        bool notNull;
        int primaryKey;
    };
    std::vector<Column> columns;
    Stmt info;
    rc = prepare(db_, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('settings')", info);
    if (rc != SQLITE_OK) return failure(rc, "reading table layout");
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW)
        columns.push_back({columnText(info.get(), 0), columnText(info.get(), 1), sqlite3_column_int(info.get(), 2) != 0,
                           sqlite3_column_int(info.get(), 3)});
    if (rc != SQLITE_DONE) return failure(rc, "reading table layout");

    const bool shapeOk = columns.size() == 2 && sameName(columns[0].name, "key") && sameName(columns[0].type, "TEXT") &&
                         columns[0].primaryKey == 1 && sameName(columns[1].name, "value") &&
                         sameName(columns[1].type, "INTEGER") && columns[1].notNull && columns[1].primaryKey == 0;
    if (!shapeOk) return {Verdict::corrupt, "table settings has the wrong columns"};
    return {Verdict::ok, {}};
}

SqliteStore::Outcome SqliteStore::loadValues()
{
    Stmt select;
    int rc = prepare(db_, "SELECT key, value FROM settings", select);
    if (rc != SQLITE_OK) return failure(rc, "reading settings");
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        // Rows this store did not write (edited by hand, or by a later version) are
        // judged one by one, so one odd row costs that setting and not the whole file.
        if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) {
            log_.warning("settings file " + path_.string() + " has a row whose key is not text; ignored");
            continue;
        }
        std::string key = columnText(select.get(), 0);
        if (sqlite3_column_type(select.get(), 1) != SQLITE_INTEGER) {
            log_.warning("setting '" + key + "' is not an integer; it reads 0");
            continue;
        }
        // Out of range is clamped rather than dropped: the value stays on the side it
        // was meant to be (a huge count stays the largest count we can hold).
        const sqlite3_int64 stored = sqlite3_column_int64(select.get(), 1);
        const sqlite3_int64 clamped = std::clamp<sqlite3_int64>(stored, std::numeric_limits<std::int32_t>::min(),
                                                                std::numeric_limits<std::int32_t>::max());
        if (clamped != stored)
            log_.warning("setting '" + key + "' holds " + std::to_string(stored) + ", out of range; it reads " +
                         std::to_string(clamped));
        cache_.insert_or_assign(std::move(key), std::int32_t(clamped));
    }
    if (rc != SQLITE_DONE) return failure(rc, "reading settings");
    return {Verdict::ok, {}};
}

void renameFile(const fs::path& from, const fs::path& to, std::error_code& ec) { fs::rename(from, to, ec); }

std::vector<fs::path> moveDatabaseFiles(const fs::path& file, const fs::path& target, std::error_code& ec,
                                        const RenameFile& rename)
{
    std::vector<fs::path> moved;
    for (std::string_view suffix : companionSuffixes) {
        const fs::path companion = withSuffix(file, suffix);
        if (!taken(companion)) continue;
        const fs::path to = withSuffix(target, suffix);
        rename(companion, to, ec);
        if (ec) return moved;
        moved.push_back(to);
    }
    rename(file, target, ec);
    if (!ec) moved.insert(moved.begin(), target);
    return moved;
}

// Never deletes: the player's old file, and its WAL if it has one, keep their bytes
// under a new name, and the names stay paired so SQLite can still open them together.
bool SqliteStore::moveAside(const std::string& reason)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    const fs::path base = withSuffix(path_, std::string(".corrupt-") + stamp);
    const auto anyTaken = [](const fs::path& candidate) {
        if (taken(candidate)) return true;
        return std::any_of(std::begin(companionSuffixes), std::end(companionSuffixes),
                           [&](std::string_view s) { return taken(withSuffix(candidate, s)); });
    };
    fs::path target = base;
    for (int n = 2; anyTaken(target); ++n)
        target = withSuffix(base, "-" + std::to_string(n));

    std::error_code ec;
    const std::vector<fs::path> moved = moveDatabaseFiles(path_, target, ec);
    // A file left behind could be a journal that SQLite deletes when it makes a new file,
    // so if anything failed to move, no fresh file is made.
    if (ec) {
        log_.error("settings file " + path_.string() + " is corrupt (" + reason + ") and cannot be moved to " +
                   target.string() + ": " + ec.message() + "; settings will not be saved this run");
        return false;
    }
    std::string kept;
    for (const fs::path& path : moved) kept += (kept.empty() ? "" : ", ") + path.filename().string();
    log_.error("settings file " + path_.string() + " is corrupt (" + reason + "); moved it to " + target.string() +
               " (kept " + kept + ") and started a fresh one");
    return true;
}

void SqliteStore::closeDb()
{
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

} // namespace cd
