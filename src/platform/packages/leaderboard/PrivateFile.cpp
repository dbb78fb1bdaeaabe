/*
 * Stores a small map of fields as text lines and makes random hex strings. A write fills a second
 * file, flushes it to disk and only then renames it over the old one.
 */
#include "platform/packages/leaderboard/PrivateFile.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace cd {

std::optional<PrivateFields> readPrivateFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in) return std::nullopt;
    PrivateFields fields;
    for (std::string line; std::getline(in, line);) {
        // Splits at the first '=', so a value may hold more of them: "token=ab=c" gives "ab=c"
        // under "token".
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return fields;
}

bool writePrivateFile(const std::filesystem::path& path, const PrivateFields& fields)
{
    std::string text;
    for (const auto& [key, value] : fields) text += key + "=" + value + "\n";
    const std::string temporary = path.string() + ".new";
    // Created owner-only from the start, so the secret is never readable by others.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // The call stands left of && here and below, so the descriptor is closed even after a failed
    // write.
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::string randomHex(int bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::random_device source; // the kernel's random source on Linux
    std::string hex;
    for (int i = 0; i < bytes; ++i) {
        const unsigned byte = source() & 0xffu;
        // The high half goes first: byte 0x3f adds "3f", so the result has twice as many
        // characters as bytes asked for.
        hex += digits[byte >> 4];
        hex += digits[byte & 0xf];
    }
    return hex;
}

} // namespace cd
