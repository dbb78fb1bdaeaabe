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
};

} // namespace cd
