/*
 * Gives a test a private directory that lives exactly as long as the object holding it.
 */
#pragma once

#include <cstdlib>
#include <filesystem>

namespace cd::test {

// A fresh folder under /tmp, removed with the object.
class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/copperdrake-test-XXXXXX";
        // mkdtemp writes the final name into the array, so it can't be a string constant. On
        // failure path_ stays empty.
        if (mkdtemp(pattern)) path_ = pattern;
    }
    ~TempFolder()
    {
        // Takes a failed removal as a code, so that it does not throw out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // Two copies would each delete the same folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace cd::test
