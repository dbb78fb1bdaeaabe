/*
 * Builds live objects from JSON scenes and templates in stages: a file is parsed, turned into
 * descriptions with includes, templates and overrides merged, then made into objects whose fields
 * are decoded last. ContentLibrary keeps the parsed files, assembled descriptions and finished
 * templates between loads, while a SceneAssembler holds the working state of one assembly or
 * build. Descriptions point into parsed documents and pending fields point into descriptions, so
 * each stage's input must stay alive until the fields are set. Errors in the data travel as
 * LoadError and become message text in the library's public build and find calls.
 */
#include "platform/scene/ContentLibrary.h"

#include "platform/engine/GameObject.h"
#include "platform/scene/ClassInfo.h"
#include "platform/scene/JsonReader.h"
#include "platform/scene/Value.h"

#include <algorithm>

namespace cd {

namespace {

// Limits both kinds of nesting. A scene being built has depth 0 and each include adds one, so
// depth 16 is accepted and 17 refused; for templates, expanding_ may hold 16 names but not 17.
constexpr int maxTemplateDepth = 16;

// Thrown anywhere during assembly or field setting and caught in buildScene, buildSceneFromText
// and findTemplate. It does not derive from std::exception, so a handler for that type would miss
// it.
struct LoadError {
    std::string message;
};

Value parseOrThrow(std::string_view text, const std::string& label)
{
    std::string error;
    auto value = parseJson(text, label, error);
    if (!value) throw LoadError{error};
    return std::move(*value);
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// An empty parent means a top object and adds no slash: "" and "Canvas" give "Canvas", then
// "Canvas" and "Panel" give "Canvas/Panel".
std::string joinPath(const std::string& parent, const std::string& name) { return parent.empty() ? name : parent + "/" + name; }

// "Canvas/Panel/Title": the names from the top object down.
std::string pathOf(const GameObject& object)
{
    // Climbs to the top object first, so the names come out in top-down order. This needs built
    // objects; during parsing the path is grown with joinPath instead.
    return object.parent() ? pathOf(*object.parent()) + "/" + object.name() : object.name();
}

// Where an object is written, worded only when a message needs it.
struct ObjectPlace {
    // Both members are references, so an ObjectPlace must not outlive the strings it was made
    // from. parseObject keeps them alive for its whole call.
    const std::string& file;
    const std::string& path;
    std::string text() const { return file + ": object " + inQuotes(path); }
};

} // namespace

// A file as read, with the name that messages give it.
struct ParsedFile {
    std::string label;
    Value doc;
};

// A field value and where it came from: the file that wrote it and the scope its
// object paths are read in (0: the scene; otherwise one template copy). The value and
// the file name live in the parsed files, which outlast every description, so that
// descriptions copy cheaply into each template copy.
struct FieldSource {
    // Also the field's identity: merging treats two sources with the same info pointer as the same
    // field.
    const FieldInfo* info = nullptr;
    const Value* value = nullptr;
    const std::string* file = nullptr;
    int scope = 0;
};

// An empty `enabled` means the data did not mention it, so a merge keeps the base's setting and
// create leaves the component as it was made.
struct ComponentDesc {
    const ClassInfo* info = nullptr;
    std::optional<bool> enabled;
    std::vector<FieldSource> fields;
};

// The optionals separate "not written" from "written with the default value". An override that
// says "active": true must replace an inherited false, while one that omits it must leave the
// false in place.
struct ObjectDesc {
    std::string name;
    std::optional<std::string> tag;
    std::optional<bool> active;
    std::optional<Vec3> position, rotation, scale;
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    int scopeId = 0;           // non-zero on the top object of a template copy
    std::string templateName;  // for messages about references inside that copy
};

// One scene file or template file assembled, its template copies numbered from scope 1.
struct AssembledObjects {
    std::vector<ObjectDesc> roots;
    int scopes = 0; // how many template copies it holds
};

namespace {

// Moves a whole subtree's scope numbers up so that they do not collide with numbers already used.
// With `by` 3, scopes 1 and 2 become 4 and 5; scope 0 stays 0 because it means the scene itself,
// whichever file is merged into it.
void shiftScopes(ObjectDesc& desc, int by)
{
    if (desc.scopeId != 0) desc.scopeId += by;
    for (ComponentDesc& c : desc.components)
        for (FieldSource& f : c.fields)
            if (f.scope != 0) f.scope += by;
    for (ObjectDesc& child : desc.children) shiftScopes(child, by);
}

} // namespace

// Turns files into object descriptions (includes, templates and overrides merged),
// then descriptions into objects (created first, fields set second, so that
// references can point anywhere in the file).
class SceneAssembler {
public:
    // `expanding` is the chain of templates being assembled around this one. It is passed on for
    // nested templates and left empty for a scene.
    explicit SceneAssembler(ContentLibrary& library, std::vector<std::string> expanding = {})
        : library_(library), expanding_(std::move(expanding))
    {
    }

    // A scene file assembled, from the library's store or assembled now and kept there.
    const AssembledObjects& assembledScene(std::string_view name, int depth)
    {
        // A stored scene passed the name and depth checks when it was first assembled. The
        // returned reference stays good while more scenes are added, since each is held through
        // its own pointer.
        if (auto it = library_.assembledScenes_.find(name); it != library_.assembledScenes_.end()) return *it->second;
        if (!isSafeContentName(name)) throw LoadError{"scene name " + inQuotes(name) + " is not a valid content name"};
        // A scene is stored after its includes are done, so a cycle never finds itself in the
        // store. If A includes B and B includes A, the depth grows with every step until this
        // check ends it.
        if (depth > maxTemplateDepth) throw LoadError{"scene " + inQuotes(name) + ": includes nest too deep (a cycle?)"};
        const ParsedFile& file = parsedFile(library_.root() / "scenes" / (std::string(name) + ".json"));
        // A separate assembler numbers the template copies from 1. Using this one would bake the
        // current lastScope_ into a result that later loads share.
        SceneAssembler fresh(library_);
        auto made = std::make_unique<AssembledObjects>();
        // If this throws, nothing has been stored, so a later request assembles the scene again.
        made->roots = fresh.sceneRootsFromValue(file.doc, file.label, depth);
        made->scopes = fresh.lastScope_;
        return *library_.assembledScenes_.emplace(std::string(name), std::move(made)).first->second;
    }

    // An included scene's objects, copied, their template copies renumbered after ours.
    std::vector<ObjectDesc> sceneRoots(std::string_view name, int depth)
    {
        const AssembledObjects& scene = assembledScene(name, depth);
        // Copied because the stored scene must stay as assembled; renumbering and merging change
        // only the copy.
        std::vector<ObjectDesc> roots = scene.roots;
        // Shift first, then raise the counter. With lastScope_ at 2 and an included scene of 3
        // scopes, its 1 to 3 become 3 to 5 and lastScope_ ends at 5.
        for (ObjectDesc& root : roots) shiftScopes(root, lastScope_);
        lastScope_ += scene.scopes;
        return roots;
    }

    // `file` must outlast the descriptions: they point to it.
    std::vector<ObjectDesc> sceneRootsFromValue(const Value& doc, const std::string& file, int depth)
    {
        if (!doc.isObject()) throw LoadError{file + ": a scene file is an object with \"objects\", got " + doc.kindName()};
        // Unknown keys are errors, so a misspelt "objects" is reported instead of giving an empty
        // scene.
        for (const auto& [key, value] : doc.asObject())
            if (key != "include" && key != "objects") throw LoadError{file + ": unknown key " + inQuotes(key) + " (a scene has \"include\" and \"objects\")"};

        std::vector<ObjectDesc> roots;
        if (const Value* include = doc.member("include")) {
            std::vector<std::string> bases;
            if (include->isString())
                bases.push_back(include->asString());
            else if (include->isArray()) {
                for (const auto& item : include->asArray()) {
                    if (!item.isString()) throw LoadError{file + ": \"include\" lists scene names, got " + item.kindName()};
                    bases.push_back(item.asString());
                }
            } else
                throw LoadError{file + ": \"include\" is a scene name or a list of them, got " + include->kindName()};
            // Bases merge in list order, so where two of them set the same thing the later one
            // wins. The file's own objects are merged after them all and win over both.
            for (const auto& base : bases) {
                try {
                    mergeRoots(roots, sceneRoots(base, depth + 1));
                } catch (const LoadError& e) {
                    // Each include level adds its own suffix while the error passes up, so the
                    // message lists the including files from the innermost outward.
                    throw LoadError{e.message + " (included from " + file + ")"};
                }
            }
        }
        // Collected in full before merging, so that two objects of the same name in this file are
        // both compared with the included ones and not with each other.
        std::vector<ObjectDesc> own;
        if (const Value* objects = doc.member("objects")) {
            if (!objects->isArray()) throw LoadError{file + ": \"objects\" is a list, got " + objects->kindName()};
            for (const auto& entry : objects->asArray()) own.push_back(parseObject(entry, file, 0, ""));
        }
        mergeRoots(roots, std::move(own));
        return roots;
    }

    ObjectDesc templateRoot(std::string_view name, const std::string& referencedFrom)
    {
        if (!isSafeContentName(name)) throw LoadError{referencedFrom + ": template name " + inQuotes(name) + " is not a valid content name"};
        // expanding_ lists the templates still being assembled, outermost first. If A holds a copy
        // of B and B holds a copy of A, the second request for A finds it in the list {A, B}.
        if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end() || expanding_.size() > std::size_t(maxTemplateDepth))
            throw LoadError{referencedFrom + ": template " + inQuotes(name) + " contains itself"};
        if (auto it = library_.assembledTemplates_.find(name); it != library_.assembledTemplates_.end()) return copyIn(*it->second);
        const ParsedFile& file = parsedFile(library_.root() / "templates" / (std::string(name) + ".json"), referencedFrom);
        // The nested assembler inherits the chain and adds this name, so templates met while
        // parsing the file are checked against every template around them.
        SceneAssembler fresh(library_, expanding_);
        fresh.expanding_.emplace_back(name);
        // Taken before parsing, so the template's own fields carry scope 1 and copies nested
        // inside it are numbered from 2.
        const int scope = ++fresh.lastScope_;
        auto made = std::make_unique<AssembledObjects>();
        made->roots.push_back(fresh.parseObject(file.doc, file.label, scope, ""));
        made->roots.front().scopeId = scope;
        made->roots.front().templateName = std::string(name);
        made->scopes = fresh.lastScope_;
        return copyIn(*library_.assembledTemplates_.emplace(std::string(name), std::move(made)).first->second);
    }

    // `roots` must stay alive and unchanged until this returns, because create queues pointers to
    // the component descriptions inside it.
    BuiltScene build(const std::vector<ObjectDesc>& roots)
    {
        BuiltScene scene;
        for (auto& desc : roots) scene.roots.push_back(create(desc));
        // Runs after every root exists, so a field in the first root can refer to an object in the
        // last one.
        setFields(scene.roots);
        return scene;
    }

    std::unique_ptr<GameObject> buildTemplateOriginal(std::string_view name)
    {
        ObjectDesc root = templateRoot(name, "template " + inQuotes(name));
        std::unique_ptr<GameObject> object = create(root);
        std::vector<std::unique_ptr<GameObject>> roots;
        // setFields works on a list of roots, so the single object is wrapped in one and taken out
        // again. Moving the unique_ptr does not move the object, and the queued component pointers
        // stay valid.
        roots.push_back(std::move(object));
        setFields(roots);
        return std::move(roots.front());
    }

private:
    // Owns neither side: the component belongs to its object and the description to the caller of
    // build or buildTemplateOriginal.
    struct PendingFields {
        Component* component;
        const ComponentDesc* desc;
    };

    // Answers the lookups that field codecs make while decoding. The scope set last decides where
    // an object path starts, so setFields sets it before each field.
    class Resolver final : public DecodeContext {
    public:
        Resolver(SceneAssembler& assembler, const std::vector<std::unique_ptr<GameObject>>& roots) : assembler_(assembler), roots_(roots) {}

        GameObject* resolveObject(std::string_view path, std::string& error) override
        {
            if (scope_ != 0) {
                const auto it = assembler_.scopeRoots_.find(scope_);
                GameObject* top = it->second.first;
                // Paths inside a copy are relative to its top object and leave out that object's
                // name, so an empty path or "." means the top object.
                if (path.empty() || path == ".") return top;
                if (GameObject* found = top->findChild(path)) return found;
                error = "no object " + inQuotes(path) + " inside template " + inQuotes(it->second.second);
                return nullptr;
            }
            // "Canvas/Panel/Title" splits into the root name "Canvas" and the rest "Panel/Title".
            // Without a slash the whole path is taken as the root name.
            const auto slash = path.find('/');
            const std::string_view topName = path.substr(0, slash);
            for (const auto& root : roots_) {
                if (root->name() != topName) continue;
                if (slash == std::string_view::npos) return root.get();
                // A miss does not end the search: roots can share a name, and a later "Canvas" may
                // have the child that the first one lacks.
                if (GameObject* found = root->findChild(path.substr(slash + 1))) return found;
            }
            error = "no object " + inQuotes(path) + " in the scene";
            return nullptr;
        }

        std::shared_ptr<const Template> resolveTemplate(std::string_view name, std::string& error) override
        {
            // May build another template, with an assembler of its own, while this one is still
            // setting fields.
            return assembler_.library_.findTemplate(name, error);
        }

        void setScope(int scope) { scope_ = scope; }

    private:
        SceneAssembler& assembler_;
        const std::vector<std::unique_ptr<GameObject>>& roots_;
        int scope_ = 0;
    };

    // A copy of an assembled template's object, its template copies renumbered after ours.
    ObjectDesc copyIn(const AssembledObjects& assembled)
    {
        ObjectDesc root = assembled.roots.front();
        // Same renumbering as in sceneRoots: two copies of a template with one scope, made from
        // lastScope_ 0, get scopes 1 and 2, so each copy's references stay within that copy.
        shiftScopes(root, lastScope_);
        lastScope_ += assembled.scopes;
        return root;
    }

    const ParsedFile& parsedFile(const std::filesystem::path& path, const std::string& referencedFrom = "")
    {
        std::string error;
        const ParsedFile* file = library_.readFile(path, error);
        // Prefixes the place that asked for the file, when given, so that a missing template is
        // reported with the object that names it.
        if (!file) throw LoadError{referencedFrom.empty() ? error : referencedFrom + ": " + error};
        return *file;
    }

    ObjectDesc parseObject(const Value& entry, const std::string& file, int scope, const std::string& parentPath)
    {
        if (!entry.isObject()) throw LoadError{file + ": " + (parentPath.empty() ? "an object" : "a child of " + inQuotes(parentPath)) + " must be an object, got " + entry.kindName()};

        std::string name = "GameObject";
        if (const Value* n = entry.member("name")) {
            // A slash is the path separator, so a name containing one could not be reached by an
            // object path.
            if (!n->isString() || n->asString().empty() || n->asString().find('/') != std::string::npos)
                throw LoadError{file + ": object under " + inQuotes(parentPath) + ": \"name\" must be non-empty text without '/'"};
            name = n->asString();
        }
        const std::string path = joinPath(parentPath, name);
        const ObjectPlace where{file, path};

        ObjectDesc desc;
        // Handled before the loop over the keys because the template is the base for the
        // overrides, wherever "template" stands in the entry.
        if (const Value* t = entry.member("template")) {
            if (!t->isString()) throw LoadError{where.text() + ": \"template\" must be a template name"};
            // Inherited fields keep the scope of the template copy, while fields written in this
            // entry get `scope`. An override's object path is therefore read from the overriding
            // file's point of view, not from inside the template.
            desc = templateRoot(t->asString(), where.text());
            // Without a "name" of its own, the copy keeps the name of the template's top object.
            if (entry.member("name")) desc.name = name;
        } else {
            desc.name = name;
        }

        for (const auto& [key, value] : entry.asObject()) {
            const std::string_view k = key;
            if (k == "name" || k == "template") continue;
            if (k == "tag") {
                if (!value.isString() || value.asString().empty()) throw LoadError{where.text() + ": \"tag\" must be non-empty text"};
                desc.tag = value.asString();
            } else if (k == "active") {
                if (!value.isBool()) throw LoadError{where.text() + ": \"active\" must be true or false"};
                desc.active = value.asBool();
            } else if (k == "position") {
                desc.position = vector3(value, where, key);
            } else if (k == "rotation") {
                desc.rotation = vector3(value, where, key);
            } else if (k == "scale") {
                desc.scale = vector3(value, where, key);
            } else if (k == "components") {
                if (!value.isArray()) throw LoadError{where.text() + ": \"components\" must be a list"};
                std::vector<ComponentDesc> components;
                components.reserve(value.asArray().size());
                for (const auto& c : value.asArray()) components.push_back(parseComponent(c, file, scope, where));
                // Without a template the base list is empty, so every component is simply added.
                mergeComponents(desc.components, std::move(components));
            } else if (k == "children") {
                if (!value.isArray()) throw LoadError{where.text() + ": \"children\" must be a list"};
                std::vector<ObjectDesc> children;
                children.reserve(value.asArray().size());
                for (const auto& c : value.asArray()) children.push_back(parseObject(c, file, scope, path));
                // Children merge by name into those the template brought; without a template they
                // are all added, even when names repeat.
                mergeRoots(desc.children, std::move(children));
            } else {
                throw LoadError{where.text() + ": unknown key " + inQuotes(key)};
            }
        }
        return desc;
    }

    static Vec3 vector3(const Value& value, const ObjectPlace& where, const std::string& key)
    {
        // The size test comes first, so the loop below reads just the indexes 0 to 2.
        if (!value.isArray() || value.asArray().size() != 3) throw LoadError{where.text() + ": " + inQuotes(key) + " must be a list of 3 numbers"};
        Vec3 v;
        for (int i = 0; i < 3; ++i) {
            const auto n = detail::numberAt(value, std::size_t(i));
            if (!n) throw LoadError{where.text() + ": " + inQuotes(key) + " must be a list of 3 numbers"};
            v[i] = *n;
        }
        return v;
    }

    ComponentDesc parseComponent(const Value& entry, const std::string& file, int scope, const ObjectPlace& where)
    {
        if (!entry.isObject()) throw LoadError{where.text() + ": a component must be an object with a \"type\", got " + entry.kindName()};
        const Value* type = entry.member("type");
        if (!type || !type->isString()) throw LoadError{where.text() + ": a component has no \"type\""};
        ComponentDesc desc;
        desc.info = ComponentRegistry::instance().find(type->asString());
        if (!desc.info) throw LoadError{where.text() + ": unknown component type " + inQuotes(type->asString())};
        // The subtraction cannot wrap around, since "type" was found above and the entry has at
        // least one key. An "enabled" key leaves one slot unused.
        desc.fields.reserve(entry.asObject().size() - 1);
        for (const auto& [key, value] : entry.asObject()) {
            const std::string_view k = key;
            if (k == "type") continue;
            if (k == "enabled") {
                if (!value.isBool()) throw LoadError{where.text() + ": component " + inQuotes(desc.info->name) + ": \"enabled\" must be true or false"};
                desc.enabled = value.asBool();
                continue;
            }
            // Unknown names fail here, before any object exists. Whether the value suits the field
            // is checked later, when setFields decodes it.
            const FieldInfo* field = desc.info->field(key);
            if (!field) throw LoadError{where.text() + ": component " + inQuotes(desc.info->name) + ": unknown field " + inQuotes(key)};
            // Stores the addresses of the value and the file name, not copies, which is why the
            // document must outlive the description.
            desc.fields.push_back({field, &value, &file, scope});
        }
        return desc;
    }

    static void mergeComponents(std::vector<ComponentDesc>& base, std::vector<ComponentDesc> patch)
    {
        // Only components present before the merge can match. Merging [B, B] into [A] gives [A, B,
        // B], so one list can add two components of the same type.
        const std::size_t inherited = base.size();
        for (auto& p : patch) {
            // Finds the first inherited component of the type. The iterators are taken afresh for
            // each patch entry because push_back may move the vector's storage.
            auto it = std::find_if(base.begin(), base.begin() + std::ptrdiff_t(inherited), [&](const ComponentDesc& b) { return b.info == p.info; });
            if (it == base.begin() + std::ptrdiff_t(inherited)) {
                base.push_back(std::move(p));
                continue;
            }
            if (p.enabled) it->enabled = p.enabled;
            for (auto& field : p.fields) {
                // A match is replaced as a whole, with its file and scope, so the new value's
                // paths and errors belong to the file that wrote it. The old value is never
                // decoded.
                auto f = std::find_if(it->fields.begin(), it->fields.end(), [&](const FieldSource& b) { return b.info == field.info; });
                if (f == it->fields.end())
                    it->fields.push_back(field);
                else
                    *f = field;
            }
        }
    }

    // Objects of `patch` merge into same-named objects that `base` had before the merge;
    // others are added. A template copy always adds an object of its own.
    static void mergeRoots(std::vector<ObjectDesc>& base, std::vector<ObjectDesc> patch)
    {
        const std::size_t inherited = base.size();
        for (auto& p : patch) {
            // Recomputed on each pass because a push_back in the previous one may have moved the
            // elements.
            auto end = base.begin() + std::ptrdiff_t(inherited);
            auto it = p.scopeId != 0 ? end : std::find_if(base.begin(), end, [&](const ObjectDesc& b) { return b.name == p.name; });
            if (it == end)
                base.push_back(std::move(p));
            else
                mergeObject(*it, std::move(p));
        }
    }

    // Reached through mergeRoots for patches that are not template copies, so the base keeps its
    // scopeId and templateName. If the base is a template copy, its inherited references still
    // resolve inside it.
    static void mergeObject(ObjectDesc& base, ObjectDesc patch)
    {
        if (patch.tag) base.tag = patch.tag;
        if (patch.active) base.active = patch.active;
        if (patch.position) base.position = patch.position;
        if (patch.rotation) base.rotation = patch.rotation;
        if (patch.scale) base.scale = patch.scale;
        mergeComponents(base.components, std::move(patch.components));
        // Recurses with mergeRoots, so the same-name rule applies at every level of the tree.
        mergeRoots(base.children, std::move(patch.children));
    }

    std::unique_ptr<GameObject> create(const ObjectDesc& desc)
    {
        auto object = std::make_unique<GameObject>(desc.name);
        // Records where paths of this scope start; the name is kept for the resolver's error text.
        if (desc.scopeId != 0) scopeRoots_[desc.scopeId] = {object.get(), desc.templateName};
        if (desc.tag) object->setTag(*desc.tag);
        if (desc.active) object->setActive(*desc.active);
        Transform& t = object->transform();
        if (desc.position) t.setLocalPosition(*desc.position);
        if (desc.rotation) t.setLocalEulerAngles(*desc.rotation);
        if (desc.scale) t.setLocalScale(*desc.scale);
        for (const auto& c : desc.components) {
            Component& made = object->addComponent(c.info->create());
            if (c.enabled) made.setEnabled(*c.enabled);
            // Fields wait until all objects exist. The queue holds pointers into desc.components,
            // so that vector must not change before setFields has run.
            pending_.push_back({&made, &c});
        }
        for (const auto& child : desc.children) object->addLooseChild(create(child));
        return object;
    }

    void setFields(const std::vector<std::unique_ptr<GameObject>>& roots)
    {
        Resolver resolver(*this, roots);
        for (const auto& p : pending_) {
            for (const auto& field : p.desc->fields) {
                resolver.setScope(field.scope);
                // The first failure ends the load. The message names the file that wrote this
                // field, which for an inherited field is the template or included scene and not
                // the file being loaded.
                if (auto error = field.info->decode(p.component, *field.value, resolver))
                    throw LoadError{*field.file + ": object " + inQuotes(pathOf(p.component->gameObject())) + ": component " + inQuotes(p.desc->info->name) +
                                    ": field " + inQuotes(field.info->name) + ": " + *error};
            }
        }
        // The entries point into descriptions that the caller may drop after this.
        pending_.clear();
    }

    ContentLibrary& library_;
    std::vector<std::string> expanding_;
    // The highest scope number given out so far. It starts at 0, the scene's own scope, so the
    // first template copy gets 1.
    int lastScope_ = 0;
    // Filled by create and read by the resolver: scope number to the copy's top object and
    // template name.
    std::map<int, std::pair<GameObject*, std::string>> scopeRoots_;
    std::vector<PendingFields> pending_;
};

} // namespace cd

namespace cd {

ContentLibrary::ContentLibrary(std::filesystem::path root) : root_(std::move(root)) {}

ContentLibrary::~ContentLibrary() = default;

std::filesystem::path ContentLibrary::builtInRoot() { return COPPERDRAKE_CONTENT_DIR; }

bool isSafeContentName(std::string_view name)
{
    // With no leading '.' and no slash or backslash among the accepted characters, a name stays a
    // single path component: ".." and "a/b" fail, "Level.2" passes.
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    });
}

const ParsedFile* ContentLibrary::readFile(const std::filesystem::path& path, std::string& error)
{
    // A file read once is kept for the library's lifetime, so later changes on disk are not picked
    // up by this library.
    if (auto it = parsedFiles_.find(path); it != parsedFiles_.end()) return it->second.get();
    auto value = readJsonFile(path, error);
    // Failures are not remembered; the next request tries the file again.
    if (!value) return nullptr;
    auto file = std::make_unique<const ParsedFile>(ParsedFile{path.string(), std::move(*value)});
    // The pointer stays valid as more files are added, because the map holds each ParsedFile
    // through a unique_ptr.
    return parsedFiles_.emplace(path, std::move(file)).first->second.get();
}

std::optional<std::string> ContentLibrary::loadBuildList()
{
    // Cleared first and filled at the very end, so any early return leaves the list empty and not
    // half filled.
    buildList_.clear();
    const auto path = root_ / "build.json";
    std::string error;
    const ParsedFile* file = readFile(path, error);
    if (!file) return error;
    const Value* doc = &file->doc;
    const Value* scenes = doc->member("scenes");
    if (!scenes || !scenes->isArray()) return path.string() + ": field \"scenes\" must be a list of scene names";
    std::vector<std::string> names;
    for (const auto& item : scenes->asArray()) {
        if (!item.isString() || !isSafeContentName(item.asString()))
            return path.string() + ": field \"scenes\": every entry must be a scene name";
        names.push_back(item.asString());
    }
    buildList_ = std::move(names);
    return std::nullopt;
}

BuiltScene ContentLibrary::buildScene(std::string_view name)
{
    try {
        SceneAssembler assembler(*this);
        // The descriptions live in the library's store, so they outlast the build. Building the
        // scene again skips reading and merging but makes new objects.
        return assembler.build(assembler.assembledScene(name, 0).roots);
    } catch (const LoadError& e) {
        return BuiltScene{{}, e.message};
    }
}

bool ContentLibrary::hasScene(std::string_view name) const
{
    std::error_code ec;
    // The name is checked before a path is made from it. With the error_code overload a file
    // system error gives false instead of an exception; the file's content is not looked at.
    return isSafeContentName(name) && std::filesystem::is_regular_file(root_ / "scenes" / (std::string(name) + ".json"), ec);
}

BuiltScene ContentLibrary::buildSceneFromText(std::string_view text, std::string_view fileLabel)
{
    try {
        SceneAssembler assembler(*this);
        // `label`, `doc` and `roots` must all live until build returns, as the descriptions point
        // to the first two and the pending fields to the third. The text's own scene is not
        // stored, but scenes and templates it uses are.
        const std::string label(fileLabel);
        const Value doc = parseOrThrow(text, label);
        const std::vector<ObjectDesc> roots = assembler.sceneRootsFromValue(doc, label, 0);
        return assembler.build(roots);
    } catch (const LoadError& e) {
        return BuiltScene{{}, e.message};
    }
}

std::shared_ptr<const Template> ContentLibrary::findTemplate(std::string_view name, std::string& error)
{
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    // Catches loops through template fields, which templateRoot does not see: if a field in A
    // names B and a field in B names A, decoding B asks for A while A is still being built.
    if (templatesBeingBuilt_.contains(name)) {
        error = "template " + inQuotes(name) + " refers to itself while it is being built";
        return nullptr;
    }
    templatesBeingBuilt_.emplace(name);
    std::shared_ptr<const Template> made;
    try {
        SceneAssembler assembler(*this);
        made = std::make_shared<Template>(std::string(name), assembler.buildTemplateOriginal(name));
    } catch (const LoadError& e) {
        error = e.message;
    }
    templatesBeingBuilt_.erase(templatesBeingBuilt_.find(name));
    // Only a finished template is kept, and later requests share it. A broken one is tried again
    // when next asked for.
    if (made) templates_.emplace(std::string(name), made);
    return made;
}

namespace {

std::vector<std::string> jsonNamesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // If the folder is missing or cannot be opened, the error_code overload yields an end
    // iterator, and the result is an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory order is unspecified, so sorting gives callers the same order on every run.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::vector<std::string> ContentLibrary::sceneNames() const { return jsonNamesIn(root_ / "scenes"); }

std::vector<std::string> ContentLibrary::templateNames() const { return jsonNamesIn(root_ / "templates"); }

} // namespace cd
