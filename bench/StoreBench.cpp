/*
 * Times single-key writes and reads of integers in an SQLite store opened on a temporary folder.
 * Writes cycle through a few keys with a rising value; reads first fill a table, then look up keys
 * that are all present or all absent. Opening and filling come before the timed loop, so they do
 * not count.
 */
#include "platform/store/SqliteStore.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

using cd::test::TempFolder;

constexpr std::array<std::string_view, 4> writeKeys = {"Coins", "Gems", "Level7", "MusicVolume"};

// Each write is a committed upsert, so this is the cost of one setting change.
void StoreWrite(benchmark::State& state)
{
    TempFolder folder;
    cd::Log log;
    log.setEchoToStderr(false);
    auto store = cd::SqliteStore::open(folder.path(), log);
    std::int32_t value = 0;
    std::size_t next = 0;
    for (auto _ : state) store->write(writeKeys[next++ % writeKeys.size()], ++value);
    // Echo to stderr is off, so the log is checked here: a run that logged anything, or whose
    // store is not persistent, must not pass as the cost of a disk write.
    if (!store->persistent() || !log.lines().empty()) state.SkipWithError("store did not write to disk");
}
BENCHMARK(StoreWrite);

// A store the size of a long-played save, so lookups see a realistic table.
void StoreRead(benchmark::State& state, bool hit)
{
    TempFolder folder;
    cd::Log log;
    log.setEchoToStderr(false);
    auto store = cd::SqliteStore::open(folder.path(), log);
    constexpr int keyCount = 256;
    std::array<std::string, keyCount> keys;
    for (int i = 0; i < keyCount; ++i) {
        keys[i] = "LevelReward" + std::to_string(i);
        store->write(keys[i], i);
    }
    std::array<std::string, keyCount> missing;
    for (int i = 0; i < keyCount; ++i) missing[i] = "LevelRewardMissing" + std::to_string(i);
    // Both sets of names are built before the loop, so that no string building is timed.
    const auto& lookups = hit ? keys : missing;

    std::size_t next = 0;
    for (auto _ : state) {
        const std::string_view key = lookups[next++ % keyCount];
        benchmark::DoNotOptimize(store->read(key));
    }
}
BENCHMARK_CAPTURE(StoreRead, Hit, true);
BENCHMARK_CAPTURE(StoreRead, Miss, false);

} // namespace
