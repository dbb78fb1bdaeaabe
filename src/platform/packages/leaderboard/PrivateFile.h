#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace cd {

// A small file of `key=value` lines that only its owner may read or write (0600): the
// local player and the leaderboard account, whose token is a secret. Values hold no line
// breaks.
using PrivateFields = std::map<std::string, std::string>;

// nullopt when the file is missing or cannot be read; lines without '=' are skipped.
std::optional<PrivateFields> readPrivateFile(const std::filesystem::path& path);
// Writes through a temporary file in the same folder and renames it over `path`, so that
// a crash leaves the old file or the new one. False when it could not be written.
bool writePrivateFile(const std::filesystem::path& path, const PrivateFields& fields);

// `bytes` random bytes from the system's source, as lower-case hex.
std::string randomHex(int bytes);

} // namespace cd
