/*
 * Loads named materials from JSON and hands them out as shared, read-only objects. loadFrom
 * decodes each entry through FieldCodec and passes the results to define; find then serves lookups
 * by name, and get falls back to a built-in grey when a reference is empty. A resolved reference
 * holds the object and not the name, so materials have to be loaded before the references to them
 * are decoded.
 */
#include "platform/render/Material.h"

#include "platform/scene/JsonReader.h"

namespace cd {

const Material& MaterialRef::get() const { return target ? *target : *MaterialLibrary::fallback(); }

MaterialLibrary& MaterialLibrary::instance()
{
    static MaterialLibrary library;
    return library;
}

const std::shared_ptr<const Material>& MaterialLibrary::fallback()
{
    static const std::shared_ptr<const Material> grey = std::make_shared<const Material>(Material{"Default", Color(0.72f, 0.72f, 0.72f, 1.0f)});
    return grey;
}

void MaterialLibrary::define(Material material)
{
    // Copied out first because the next line moves the whole material, name included, into the new
    // object; a key read after that move could be empty.
    std::string name = material.name;
    materials_[std::move(name)] = std::make_shared<const Material>(std::move(material));
}

std::shared_ptr<const Material> MaterialLibrary::find(std::string_view name) const
{
    // A loaded material named like the fallback wins here, yet an empty MaterialRef still draws
    // with the built-in one.
    if (auto it = materials_.find(name); it != materials_.end()) return it->second;
    if (name == fallback()->name) return fallback();
    return nullptr;
}

std::vector<std::string> MaterialLibrary::names() const
{
    std::vector<std::string> out;
    for (const auto& [name, material] : materials_) out.push_back(name);
    return out;
}

void MaterialLibrary::clear() { materials_.clear(); }

namespace {

// Material entries hold no references: any object path or template name is refused.
class NoReferences final : public DecodeContext {
public:
    GameObject* resolveObject(std::string_view, std::string& error) override
    {
        error = "materials refer to no objects";
        return nullptr;
    }
    std::shared_ptr<const Template> resolveTemplate(std::string_view, std::string& error) override
    {
        error = "materials refer to no templates";
        return nullptr;
    }
};

} // namespace

std::optional<std::string> MaterialLibrary::loadFrom(const std::filesystem::path& contentRoot)
{
    const auto path = contentRoot / "materials.json";
    if (!std::filesystem::exists(path)) return std::nullopt; // a content folder without materials draws in grey
    std::string error;
    const std::optional<Value> doc = readJsonFile(path, error);
    if (!doc) return error;
    if (!doc->isObject()) return path.string() + ": " + detail::expected("an object of material names", *doc);

    NoReferences context;
    // Entries wait here until the last one has decoded, so a bad fifth entry keeps the first four
    // out as well. Names already in the library but absent from the file stay.
    std::vector<Material> loaded;
    for (const auto& [name, fields] : doc->asObject()) {
        MaterialEntry e;
        if (auto fieldError = FieldCodec<MaterialEntry>::decode(fields, e, context))
            return path.string() + ": material \"" + name + "\": " + *fieldError;
        loaded.push_back(Material{name, e.baseColor, e.emissive, e.blend, e.unlit});
    }
    for (Material& m : loaded) define(std::move(m));
    return std::nullopt;
}

FieldError FieldCodec<BlendMode>::decode(const Value& v, BlendMode& out, DecodeContext&)
{
    if (v.isString()) {
        const std::string& s = v.asString();
        if (s == "opaque") out = BlendMode::Opaque;
        else if (s == "alpha") out = BlendMode::Alpha;
        else if (s == "additive") out = BlendMode::Additive;
        else return "expected \"opaque\", \"alpha\" or \"additive\", got \"" + s + "\"";
        return std::nullopt;
    }
    return detail::expected("\"opaque\", \"alpha\" or \"additive\"", v);
}

} // namespace cd
