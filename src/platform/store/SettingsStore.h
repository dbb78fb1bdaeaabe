#pragma once

#include <cstdint>
#include <string_view>

namespace cd {

// The persistent map from text keys to 32-bit integers that holds everything the game
// remembers. A key never written reads 0. A read after a write in the same run always
// sees the new value, even when the write could not reach the disk.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::int32_t read(std::string_view key) const = 0;
    virtual void write(std::string_view key, std::int32_t value) = 0;
};

} // namespace cd
