/*
 * Checks a picture's size and channel count, then saves it as a PNG, describing any failure in
 * error.
 */
#include "platform/render/Renderer.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace cd {

bool writePng(const std::string& path, const ImageData& image, std::string& error)
{
    if (image.width <= 0 || image.height <= 0 || (image.channels != 1 && image.channels != 3 && image.channels != 4) ||
        image.pixels.size() < std::size_t(image.width) * std::size_t(image.height) * std::size_t(image.channels)) {
        error = path + ": no picture to write";
        return false;
    }
    // Cleared first, because a stale errno from an earlier call would otherwise be reported as the
    // cause of this failure.
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, image.channels, image.pixels.data(), image.width * image.channels)) {
        error = path + ": cannot write the PNG" + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

} // namespace cd
