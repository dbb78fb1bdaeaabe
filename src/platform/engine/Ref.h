#pragma once

#include <memory>

namespace cd {

// Objects and components each hold one of these; it dies when they are freed.
struct Lifetime {};

// A weak reference to an object or a component: it reads null once the target has
// been freed, so a component may keep it across frames without dangling.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
    Ref(U* target) : target_(target), life_(target ? target->lifetime() : std::weak_ptr<Lifetime>{}) {}
    template <class U>
    Ref(const Ref<U>& other) : target_(other.get()), life_(other.get() ? other.get()->lifetime() : std::weak_ptr<Lifetime>{}) {}

    T* get() const { return life_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* target_ = nullptr;
    std::weak_ptr<Lifetime> life_;
};

} // namespace cd
