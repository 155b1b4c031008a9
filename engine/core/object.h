#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/assert.h"

namespace engine {

// Shared by an object and every handle to it; cleared when the object is really gone.
struct Lifetime {
    bool alive = true;
};

// Base of everything a handle can point at: scene objects, components and assets.
class Object {
public:
    Object() : life_(std::make_shared<Lifetime>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

private:
    std::shared_ptr<Lifetime> life_;
};

// A handle that reads as missing once its object is destroyed ("if the object still exists").
template <class T>
class Ref {
public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { reset(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    void reset(T* object = nullptr) {
        ptr_ = object;
        life_ = object ? static_cast<const Object*>(object)->lifetime() : nullptr;
    }

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const {
        T* object = get();
        ENGINE_ASSERT(object, "dereferenced a handle whose object is missing (test the handle first)");
        return *object;
    }
    explicit operator bool() const { return get() != nullptr; }

    // The identity a handle was made from, even after the object is gone (reference remapping).
    T* raw() const { return ptr_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Lifetime> life_;
};

} // namespace engine
