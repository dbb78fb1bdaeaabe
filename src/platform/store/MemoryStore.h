#pragma once

#include "platform/store/SettingsStore.h"

#include <functional>
#include <map>
#include <string>

namespace cd {

// A settings store that lives only as long as the run: for tests, benchmarks and tools
// that must not touch the player's saved progress.
class MemoryStore final : public SettingsStore {
public:
    std::int32_t read(std::string_view key) const override
    {
        auto it = values_.find(key);
        return it == values_.end() ? 0 : it->second;
    }
    void write(std::string_view key, std::int32_t value) override { values_[std::string(key)] = value; }
    StoreValues values() const override { return {values_.begin(), values_.end()}; }

private:
    std::map<std::string, std::int32_t, std::less<>> values_;
};

} // namespace cd
