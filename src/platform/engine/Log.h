#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

// The one log sink. Every line goes to stderr (unless muted), to the log file when
// one is open, and to an in-memory list that tests read. Lines may come from any
// thread (the audio device opens on a worker); each is written whole.
class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Appends to FILE (created if missing). Returns false, and logs why, if it cannot be opened.
    bool openFile(const std::string& path);
    void setEchoToStderr(bool echo) { echoToStderr_ = echo; }

    void info(std::string_view line);
    void warning(std::string_view line);
    void error(std::string_view line);

    // Every line written since start or the last clear(), without level prefix.
    std::vector<std::string> lines() const;
    bool contains(std::string_view fragment) const;
    void clear();

private:
    void write(std::string_view prefix, std::string_view line);

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::FILE* file_ = nullptr;
    bool echoToStderr_ = true;
};

} // namespace cd
