/*
 * Puts each line into memory, then to stderr and the open file, under one mutex so that lines from
 * different threads do not mix.
 */
#include "platform/engine/Log.h"

#include <cerrno>
#include <cstring>

namespace cd {

Log::Log() = default;

Log::~Log()
{
    if (file_) std::fclose(file_);
}

bool Log::openFile(const std::string& path)
{
    std::unique_lock lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) {
        // errno is saved before later calls can overwrite it, and the lock is released because
        // warning takes the same non-recursive mutex and would deadlock.
        const int error = errno;
        lock.unlock();
        warning("cannot open log file " + path + ": " + std::strerror(error));
        return false;
    }
    return true;
}

void Log::info(std::string_view line) { write("", line); }
void Log::warning(std::string_view line) { write("warning: ", line); }
void Log::error(std::string_view line) { write("error: ", line); }

std::vector<std::string> Log::lines() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

void Log::clear()
{
    std::lock_guard lock(mutex_);
    lines_.clear();
}

bool Log::contains(std::string_view fragment) const
{
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::write(std::string_view prefix, std::string_view line)
{
    std::lock_guard lock(mutex_);
    // Stored without the prefix, so contains cannot tell a warning from an info line.
    lines_.emplace_back(line);
    if (echoToStderr_) std::fprintf(stderr, "%.*s%.*s\n", int(prefix.size()), prefix.data(), int(line.size()), line.data());
    if (file_) {
        std::fprintf(file_, "%.*s%.*s\n", int(prefix.size()), prefix.data(), int(line.size()), line.data());
        // Flushed per line, so what was logged survives a crash of the process.
        std::fflush(file_);
    }
}

} // namespace cd
