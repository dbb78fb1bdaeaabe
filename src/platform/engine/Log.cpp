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
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) {
        warning("cannot open log file " + path + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

void Log::info(std::string_view line) { write("", line); }
void Log::warning(std::string_view line) { write("warning: ", line); }
void Log::error(std::string_view line) { write("error: ", line); }

bool Log::contains(std::string_view fragment) const
{
    for (const auto& line : lines_)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::write(std::string_view prefix, std::string_view line)
{
    lines_.emplace_back(line);
    if (echoToStderr_) std::fprintf(stderr, "%.*s%.*s\n", int(prefix.size()), prefix.data(), int(line.size()), line.data());
    if (file_) {
        std::fprintf(file_, "%.*s%.*s\n", int(prefix.size()), prefix.data(), int(line.size()), line.data());
        std::fflush(file_);
    }
}

} // namespace cd
