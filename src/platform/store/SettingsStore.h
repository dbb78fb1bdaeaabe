#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cd {

// Keys and their values, sorted by key.
using StoreValues = std::vector<std::pair<std::string, std::int32_t>>;

// The persistent map from text keys to 32-bit integers that holds everything the game
// remembers. A key never written reads 0. A read after a write in the same run always
// sees the new value, even when the write could not reach the disk.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::int32_t read(std::string_view key) const = 0;
    virtual void write(std::string_view key, std::int32_t value) = 0;
    // Every key written, for a recording of the run; game components only read and write.
    virtual StoreValues values() const = 0;

    // The writes between these two reach the disk together: after a kill either all of
    // them are kept or none. Pairs may nest; the outermost pair decides.
    virtual void beginWritesTogether() {}
    virtual void endWritesTogether() {}
};

// Keeps the writes of its lifetime together (see beginWritesTogether).
class WritesTogether {
public:
    explicit WritesTogether(SettingsStore& store) : store_(store) { store_.beginWritesTogether(); }
    ~WritesTogether() { store_.endWritesTogether(); }
    WritesTogether(const WritesTogether&) = delete;
    WritesTogether& operator=(const WritesTogether&) = delete;

private:
    SettingsStore& store_;
};

} // namespace cd
