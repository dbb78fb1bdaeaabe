#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

// The one log sink. Every line goes to stderr (unless muted), to the log file when
// one is open, and to an in-memory list that tests read.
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
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    void write(std::string_view prefix, std::string_view line);

    std::vector<std::string> lines_;
    std::FILE* file_ = nullptr;
    bool echoToStderr_ = true;
};

} // namespace cd
