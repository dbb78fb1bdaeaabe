#pragma once

#include "platform/engine/Log.h"
#include "platform/store/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace cd {

// Settings kept in FOLDER/settings.db, one table settings(key TEXT PRIMARY KEY,
// value INTEGER NOT NULL). Every value is loaded at open, so reads never touch the
// disk; every write is committed before it returns, or with the others of a
// beginWritesTogether/endWritesTogether pair in one transaction.
//
// The store never throws and never gives up on the run: a corrupt file is moved aside
// and replaced by a fresh one, and when the disk cannot be used at all the store keeps
// the values in memory and says so in the log. Use from one thread only.
// Renames one file; a failure is reported in `ec`.
using RenameFile = std::function<void(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec)>;
void renameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);

// Moves a database file and its journal files (-wal, -shm, -journal) to `target` and the
// same suffixes. The journal files go first: SQLite deletes a journal it finds beside a
// missing or empty main file, so a run killed between two renames must never leave one
// there. Stops at the first failure, in `ec`; returns the names moved so far.
std::vector<std::filesystem::path> moveDatabaseFiles(const std::filesystem::path& file,
                                                     const std::filesystem::path& target, std::error_code& ec,
                                                     const RenameFile& rename = renameFile);

class SqliteStore final : public SettingsStore {
public:
    static constexpr std::string_view fileName = "settings.db";

    // Never returns null.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& folder, Log& log);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t read(std::string_view key) const override;
    void write(std::string_view key, std::int32_t value) override;
    StoreValues values() const override;
    void beginWritesTogether() override;
    void endWritesTogether() override;

    // Runs after each write that reached the file (the browser build copies its file
    // system out to the page's storage then).
    void setAfterWrite(std::function<void()> hook) { afterWrite_ = std::move(hook); }

    const std::filesystem::path& path() const { return path_; }
    // False when the store runs from memory only because the file could not be opened.
    bool persistent() const { return db_ != nullptr; }

private:
    enum class Verdict { ok, corrupt, unusable };
    struct Outcome {
        Verdict verdict;
        std::string reason;
    };

    SqliteStore(std::filesystem::path path, Log& log);

    void connect();
    Outcome tryOpen();
    Outcome checkSchema(bool& hasTable);
    Outcome loadValues();
    Outcome failure(int rc, std::string_view what) const;
    bool moveAside(const std::string& reason);
    void closeDb();

    // Lets read() look up a string_view without building a std::string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };

    std::filesystem::path path_;
    Log& log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    int togetherDepth_ = 0;
    std::unordered_map<std::string, std::int32_t, KeyHash, std::equal_to<>> cache_;
    std::function<void()> afterWrite_;
};

} // namespace cd
