#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cd {

// FNV-1a, 64 bits: a quick hash for checksums and fingerprints, not for security.
inline constexpr std::uint64_t fnvOffset = 14695981039346656037ull;

inline std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t hash = fnvOffset)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// A text and then a zero byte for its end, so that "ab" + "c" and "a" + "bc" differ.
inline std::uint64_t hashText(std::string_view text, std::uint64_t hash = fnvOffset)
{
    constexpr unsigned char end = 0;
    return fnv1a(&end, 1, fnv1a(text.data(), text.size(), hash));
}

} // namespace cd
