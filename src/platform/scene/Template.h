#pragma once

#include <memory>
#include <string>

namespace cd {

class GameObject;

// A template file loaded once: its object tree, kept outside any world, from which
// copies are made (World::instantiate).
class Template {
public:
    Template(std::string name, std::unique_ptr<GameObject> original);
    ~Template();
    const std::string& name() const { return name_; }
    const GameObject& original() const { return *original_; }

private:
    std::string name_;
    std::unique_ptr<GameObject> original_;
};

// A field naming a template by its file name; resolved when the scene loads.
struct TemplateRef {
    std::shared_ptr<const Template> target;
    explicit operator bool() const { return target != nullptr; }
    const GameObject& original() const { return target->original(); }
    const std::string& name() const { return target->name(); }
};

} // namespace cd
