#pragma once

#include "platform/geometry/ProceduralMesh.h"
#include "platform/scene/FieldCodec.h"

#include <string>

namespace cd {

// A built-in mesh named in scene data. The name is checked when the scene loads, so a
// component holding one never sees an unknown name.
struct MeshRef {
    std::string name;
    const MeshData* data = nullptr;

    explicit operator bool() const { return data != nullptr; }
};

// "box", "sphere", ...; null leaves it empty. Any other name fails the load.
template <>
struct FieldCodec<MeshRef> : PlainCopy<MeshRef> {
    static std::string typeName() { return "mesh"; }
    static FieldError decode(const Value& v, MeshRef& out, DecodeContext&)
    {
        if (v.isNull()) {
            out = {};
            return std::nullopt;
        }
        if (!v.isString()) return detail::expected("a mesh name", v);
        const MeshData* mesh = findMesh(v.asString());
        if (!mesh) return "unknown mesh \"" + v.asString() + "\"";
        out = {v.asString(), mesh};
        return std::nullopt;
    }
};

} // namespace cd
