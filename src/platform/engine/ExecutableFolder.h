#pragma once

#include <filesystem>
#include <system_error>

namespace cd {

// The folder of the running game's executable, where its modules and built sounds sit;
// empty, with `ec` set, when the system will not say.
std::filesystem::path executableFolder(std::error_code& ec);

} // namespace cd
