#pragma once

#include "platform/engine/Math.h"

#include <cstdint>
#include <vector>

namespace cd {

// A CPU-side picture (a font atlas, say) that the renderer uploads as a texture.
// Whoever changes `pixels` bumps `version`, so the renderer knows to upload again.
struct ImageData {
    int width = 0;
    int height = 0;
    int channels = 1; // 1: coverage (alpha) only, 4: RGBA
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 1;
};

// Screen-space rectangle in canvas units: x right, y down, origin at the top left.
struct ClipRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

struct UiVertex {
    Vec2 position; // canvas units (the canvas is scaled from a 1080 x 1920 reference)
    Vec2 uv;       // into the command's texture; ignored without one
    Color color;   // multiplies the texture; premultiplication is the renderer's business
};

// Triangles sharing one texture and one clip. A null texture is plain colour.
struct UiDrawCommand {
    const ImageData* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool clipped = false;
    ClipRect clip; // only when `clipped` (scroll-view masks)
};

// Vertices, indices and the commands that draw them.
struct UiGeometry {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void clear()
    {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

// A canvas that stands in the 3D world: commands [firstCommand, firstCommand +
// commandCount) of the list's world geometry, whose positions are in this canvas's
// units and go into the world through `canvasToWorld` (z = 0 on the canvas).
struct UiWorldCanvas {
    Mat4 canvasToWorld{1.0f};
    Vec3 center{0.0f}; // the middle of the canvas in the world, to sort it among see-through surfaces
    std::uint32_t firstCommand = 0;
    std::uint32_t commandCount = 0;
};

// What the interface wants drawn this frame, back to front. Built by the UI layer; the
// screen part (this geometry) is drawn by the renderer over the 3D scene, the world
// canvases inside the scene with its see-through surfaces. Clip rectangles only apply
// on screen.
struct UiDrawList : UiGeometry {
    float canvasWidth = 1080.0f;
    float canvasHeight = 1920.0f;
    UiGeometry world;
    std::vector<UiWorldCanvas> worldCanvases;

    void clear()
    {
        UiGeometry::clear();
        world.clear();
        worldCanvases.clear();
    }
};

} // namespace cd
