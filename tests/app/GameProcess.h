#pragma once

// Runs the game binary as a player or a script would, for the tests of its command line.

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace cd::apptest {

struct Outcome {
    int exitCode;
    std::string output; // stdout and stderr together
};

// `environment` is a prefix of VAR=value words. Sound goes to SDL's dummy driver, so that
// a machine without a sound card prints nothing about it; SDL and Mesa keep a few
// allocations past exit, which a sanitized build must not fail on.
inline Outcome runGameProcess(const std::string& arguments, const std::string& environment = "")
{
    const std::string command = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + environment + " " + std::string(COPPERDRAKE_BINARY) +
                                " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 512> buffer{};
    while (pipe && std::fgets(buffer.data(), int(buffer.size()), pipe)) output += buffer.data();
    const int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// A fresh folder under /tmp, removed with the object.
class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/copperdrake-app-XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace cd::apptest
