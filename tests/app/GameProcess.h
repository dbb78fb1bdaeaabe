#pragma once

// Runs the game binary as a player or a script would, for the tests of its command line.

#include "support/TempFolder.h"

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace cd::apptest {

using test::TempFolder;

struct Outcome {
    int exitCode;
    std::string output; // stdout and stderr together
};

// `environment` is a prefix of VAR=value words. Sound goes to SDL's dummy driver, so that
// a machine without a sound card prints nothing about it; SDL and Mesa keep a few
// allocations past exit, which a sanitized build must not fail on.
inline Outcome runGameProcess(const std::string& arguments, const std::string& environment = "",
                              const std::string& binary = COPPERDRAKE_BINARY)
{
    const std::string command = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + environment + " " + binary + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 512> buffer{};
    while (pipe && std::fgets(buffer.data(), int(buffer.size()), pipe)) output += buffer.data();
    const int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

} // namespace cd::apptest
