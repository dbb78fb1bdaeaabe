// Draws the web page's app icon: a thrown axe on a copper disc. Writes icon-SIZE.png for
// each size given: webicon OUT_DIR 192 512
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Colour {
    float r, g, b;
};

Colour mix(Colour a, Colour b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Coverage of a shape from its signed distance (negative inside), over about one pixel.
float cover(float distance, float pixel) { return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f); }

float box(float x, float y, float halfW, float halfH)
{
    const float dx = std::fabs(x) - halfW, dy = std::fabs(y) - halfH;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}

// The picture at a point of the unit square (0..1, y down).
Colour shade(float x, float y, float pixel)
{
    const Colour night{0.07f, 0.09f, 0.14f}, copperDark{0.55f, 0.27f, 0.12f}, copperLight{0.91f, 0.58f, 0.33f};
    const Colour wood{0.36f, 0.21f, 0.10f}, steel{0.86f, 0.89f, 0.93f}, edge{0.55f, 0.60f, 0.68f};
    Colour c = night;
    const float cx = x - 0.5f, cy = y - 0.5f;
    const float disc = std::hypot(cx, cy) - 0.42f;
    c = mix(c, mix(copperLight, copperDark, std::clamp(y * 1.1f - 0.05f, 0.0f, 1.0f)), cover(disc, pixel));

    // The axe leans 35 degrees; u along the handle, v across it.
    const float angle = -0.61f, ca = std::cos(angle), sa = std::sin(angle);
    const float u = cx * ca - cy * sa, v = cx * sa + cy * ca;
    c = mix(c, wood, cover(box(u + 0.02f, v, 0.035f, 0.33f), pixel));
    // The blade: a disc cut by the handle's side, centred beside its top.
    const float bladeX = u - 0.13f, bladeY = v + 0.2f;
    const float blade = std::max(std::hypot(bladeX * 0.8f, bladeY) - 0.17f, -(u - 0.01f));
    c = mix(c, steel, cover(blade, pixel));
    c = mix(c, edge, cover(std::fabs(blade + 0.025f) - 0.008f, pixel) * cover(-(u - 0.08f), pixel));
    return c;
}

bool writeIcon(const std::string& folder, int size)
{
    std::vector<std::uint8_t> pixels(std::size_t(size) * std::size_t(size) * 3);
    const float pixel = 1.0f / float(size);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            const Colour c = shade((float(px) + 0.5f) * pixel, (float(py) + 0.5f) * pixel, pixel);
            std::uint8_t* out = &pixels[(std::size_t(py) * std::size_t(size) + std::size_t(px)) * 3];
            out[0] = std::uint8_t(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
            out[1] = std::uint8_t(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
            out[2] = std::uint8_t(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
        }
    const std::string path = folder + "/icon-" + std::to_string(size) + ".png";
    if (stbi_write_png(path.c_str(), size, size, 3, pixels.data(), size * 3)) return true;
    std::fprintf(stderr, "webicon: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: webicon OUT_DIR SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 2048) {
            std::fprintf(stderr, "webicon: size \"%s\" is not between 16 and 2048\n", argv[i]);
            return 2;
        }
        if (!writeIcon(argv[1], size)) return 1;
    }
    return 0;
}
