#pragma once

#include "platform/engine/Math.h"
#include "platform/scene/ClassInfo.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

enum class BlendMode { Opaque, Alpha, Additive };

// How a surface looks: one colour lit by the sun and the sky, plus a glow that ignores
// light. Alpha and additive materials draw after the opaque world without writing depth.
struct Material {
    std::string name;
    Color baseColor{1.0f};
    Color emissive{0.0f, 0.0f, 0.0f, 1.0f};
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false; // base colour as is: no light, no shadow (markers, effects)
};

// A field naming a material, checked against the library when the scene loads.
struct MaterialRef {
    std::shared_ptr<const Material> target;
    explicit operator bool() const { return target != nullptr; }
    const Material& get() const;   // the default material when empty
    const std::string& name() const { return get().name; }
};

// The named materials of the content folder (materials.json). One library for the
// process, like the component registry, because field decoding has no other way to it.
class MaterialLibrary {
public:
    static MaterialLibrary& instance();

    // Adds or replaces a material. References made before keep the old one.
    void define(Material material);
    std::shared_ptr<const Material> find(std::string_view name) const;
    // Mid grey, opaque: what a renderer without a material draws with.
    static const std::shared_ptr<const Material>& fallback();
    std::vector<std::string> names() const;
    void clear();

    // Reads CONTENT/materials.json, if there is one:
    //   {"Grass": {"baseColor": "#86C06C"}, "Lava": {"baseColor": "#FF4000", "emissive": "#802000",
    //    "blend": "opaque" | "alpha" | "additive", "unlit": false}, ...}
    // Nothing changes on an error, which names the file, the material and the field.
    std::optional<std::string> loadFrom(const std::filesystem::path& contentRoot);

private:
    std::map<std::string, std::shared_ptr<const Material>, std::less<>> materials_;
};

template <>
struct FieldCodec<MaterialRef> : PlainCopy<MaterialRef> {
    static std::string typeName() { return "material"; }
    static FieldError decode(const Value& v, MaterialRef& out, DecodeContext&)
    {
        if (v.isNull()) {
            out.target = nullptr;
            return std::nullopt;
        }
        if (!v.isString()) return detail::expected("a material name", v);
        out.target = MaterialLibrary::instance().find(v.asString());
        if (!out.target) return "unknown material \"" + v.asString() + "\"";
        return std::nullopt;
    }
};

template <>
struct FieldCodec<BlendMode> : PlainCopy<BlendMode> {
    static std::string typeName() { return "blend mode"; }
    static FieldError decode(const Value& v, BlendMode& out, DecodeContext&);
};

// One entry of materials.json.
struct MaterialEntry {
    Color baseColor{1.0f};
    Color emissive{0.0f, 0.0f, 0.0f, 1.0f};
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;
    static void describe(FieldTableBuilder<MaterialEntry>& t)
    {
        t.field("baseColor", &MaterialEntry::baseColor)
            .field("emissive", &MaterialEntry::emissive)
            .field("blend", &MaterialEntry::blend)
            .field("unlit", &MaterialEntry::unlit);
    }
};

} // namespace cd
