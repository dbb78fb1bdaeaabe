/*
 * Resolves the /proc/self/exe link and drops the file name, leaving its folder.
 */
#include "platform/engine/ExecutableFolder.h"

namespace cd {

std::filesystem::path executableFolder(std::error_code& ec)
{
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

} // namespace cd
