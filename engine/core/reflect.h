#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_event.h"

namespace engine {

class GameObject;

// The field kinds a scene file can hold. Enums are stored as integers.
enum class FieldKind { Int, Float, Bool, String, Vec2, Vec3, Vec4, Color, Enum, List, ObjectRef, ComponentRef, Event, Asset, Record };

struct FieldType;

// One member of a plain record held by value in a field (a list of bus copies, a camera shot).
struct RecordMember {
    std::string name;
    const FieldType* type;
    void* (*address)(void* record);
};

// Loaded resources (sprites, clips, materials, fonts) that fields refer to by path.
class Asset : public Object {
public:
    explicit Asset(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Type-erased description of one field value type; every operation takes the value's address.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::string name;
    const FieldType* element = nullptr;       // List: the element type
    std::type_index target = typeid(void);    // ComponentRef: the component class
    std::string assetKind;                    // Asset: "sprite", "clip", ...
    std::function<bool(const Object*)> accepts; // ComponentRef / Asset: is this object of the right type
    void (*copy)(void* dst, const void* src) = nullptr;
    // Enum values as integers.
    int64_t (*getInt)(const void*) = nullptr;
    void (*setInt)(void*, int64_t) = nullptr;
    // Lists.
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;
    // Object, component and asset references (raw identity, even when the target is gone).
    Object* (*getRef)(const void*) = nullptr;
    void (*setRef)(void*, Object*) = nullptr;        // the object must pass `accepts`
    // Assets are shared: the handle keeps the asset alive.
    std::shared_ptr<Asset> (*getAsset)(const void*) = nullptr;
    void (*setAsset)(void*, std::shared_ptr<Asset>) = nullptr;
    // Records: their members in declaration order.
    std::vector<RecordMember> members;
};

struct FieldInfo {
    std::string name;
    const FieldType* type;
    std::function<void*(Component&)> address;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const ActionArg&)> invoke;
};

// What a component class's own check finds wrong with the values a scene gave it.
struct FieldProblem {
    std::string field;
    std::string message;
};

struct ComponentType {
    std::string name;
    std::type_index id = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component*)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Knowledge of the values as a whole that their kinds cannot carry (a level list that leaves a
    // level without its object, say), set by the library that has it; run on every component of
    // the class once its scene file is read.
    std::function<void(const Component&, std::vector<FieldProblem>&)> check;

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
};

template <class T>
struct FieldTraits; // specialised below for every supported value type

namespace detail {
template <class T>
void copyValue(void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); }
template <class T>
const FieldType& plainType(FieldKind kind, const char* name) {
    static const FieldType t = [&] {
        FieldType f;
        f.kind = kind;
        f.name = name;
        f.copy = &copyValue<T>;
        return f;
    }();
    return t;
}
} // namespace detail

// Readable name of a field type for messages: "int", "list<string>", "ref<LevelController>", ...
std::string describe(const FieldType& type);

template <> struct FieldTraits<int> { static const FieldType& type() { return detail::plainType<int>(FieldKind::Int, "int"); } };
template <> struct FieldTraits<float> { static const FieldType& type() { return detail::plainType<float>(FieldKind::Float, "float"); } };
template <> struct FieldTraits<bool> { static const FieldType& type() { return detail::plainType<bool>(FieldKind::Bool, "bool"); } };
template <> struct FieldTraits<std::string> { static const FieldType& type() { return detail::plainType<std::string>(FieldKind::String, "string"); } };
template <> struct FieldTraits<Vec2> { static const FieldType& type() { return detail::plainType<Vec2>(FieldKind::Vec2, "vector2"); } };
template <> struct FieldTraits<Vec3> { static const FieldType& type() { return detail::plainType<Vec3>(FieldKind::Vec3, "vector3"); } };
template <> struct FieldTraits<Vec4> { static const FieldType& type() { return detail::plainType<Vec4>(FieldKind::Vec4, "vector4"); } };
template <> struct FieldTraits<Color> { static const FieldType& type() { return detail::plainType<Color>(FieldKind::Color, "colour"); } };
template <> struct FieldTraits<SceneEvent> { static const FieldType& type() { return detail::plainType<SceneEvent>(FieldKind::Event, "event"); } };

template <class E>
    requires std::is_enum_v<E>
struct FieldTraits<E> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f;
            f.kind = FieldKind::Enum;
            f.name = "enum";
            f.copy = &detail::copyValue<E>;
            f.getInt = [](const void* v) { return static_cast<int64_t>(*static_cast<const E*>(v)); };
            f.setInt = [](void* v, int64_t i) { *static_cast<E*>(v) = static_cast<E>(i); };
            return f;
        }();
        return t;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f;
            f.kind = FieldKind::List;
            f.name = "list";
            f.element = &FieldTraits<T>::type();
            f.copy = &detail::copyValue<std::vector<T>>;
            f.size = [](const void* v) { return static_cast<const std::vector<T>*>(v)->size(); };
            f.resize = [](void* v, size_t n) { static_cast<std::vector<T>*>(v)->resize(n); };
            f.at = [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<T>*>(v))[i]; };
            return f;
        }();
        return t;
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f;
            f.kind = std::is_same_v<T, GameObject> ? FieldKind::ObjectRef : FieldKind::ComponentRef;
            f.name = std::is_same_v<T, GameObject> ? "object" : "ref";
            f.target = typeid(T);
            f.copy = &detail::copyValue<Ref<T>>;
            f.accepts = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
            f.getRef = [](const void* v) -> Object* { return static_cast<const Ref<T>*>(v)->raw(); };
            f.setRef = [](void* v, Object* o) { static_cast<Ref<T>*>(v)->reset(dynamic_cast<T*>(o)); };
            return f;
        }();
        return t;
    }
};

// Asset kinds name themselves with a static `kind` string ("sprite", "clip", ...).
template <class T>
    requires std::is_base_of_v<Asset, T>
struct FieldTraits<std::shared_ptr<T>> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f;
            f.kind = FieldKind::Asset;
            f.name = "asset";
            f.assetKind = T::kind;
            f.accepts = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
            f.copy = &detail::copyValue<std::shared_ptr<T>>;
            f.getAsset = [](const void* v) -> std::shared_ptr<Asset> { return *static_cast<const std::shared_ptr<T>*>(v); };
            f.setAsset = [](void* v, std::shared_ptr<Asset> a) {
                *static_cast<std::shared_ptr<T>*>(v) = std::dynamic_pointer_cast<T>(std::move(a));
            };
            return f;
        }();
        return t;
    }
};

// Declares the members of a plain record type R; used by its `static void reflect(RecordReflector<R>&)`.
template <class R>
class RecordReflector {
public:
    explicit RecordReflector(FieldType& type) : type_(type) {}

    template <auto Member>
    RecordReflector& member(std::string name) {
        using V = std::remove_reference_t<decltype(std::declval<R&>().*Member)>;
        type_.members.push_back({std::move(name), &FieldTraits<V>::type(),
                                 [](void* r) -> void* { return &(static_cast<R*>(r)->*Member); }});
        return *this;
    }

private:
    FieldType& type_;
};

// A record is written in a scene file as a JSON object of its members.
template <class R>
    requires requires(RecordReflector<R>& r) { R::reflect(r); }
struct FieldTraits<R> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f;
            f.kind = FieldKind::Record;
            f.name = "record";
            f.copy = &detail::copyValue<R>;
            RecordReflector<R> r(f);
            R::reflect(r);
            return f;
        }();
        return t;
    }
};

template <class A>
constexpr ArgKind argKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
    else {
        static_assert(std::is_same_v<D, GameObject*>, "bindable methods take no argument or an int, float, bool, string or object");
        return ArgKind::Object;
    }
}

template <class A>
decltype(auto) argValue(const ActionArg& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>) return static_cast<int>(a.i);
    else if constexpr (std::is_same_v<D, float>) return static_cast<float>(a.f);
    else if constexpr (std::is_same_v<D, bool>) return a.b;
    else if constexpr (std::is_same_v<D, std::string>) return a.s;
    else return a.object.get();
}

// Declares a component class's fields and bindable methods; used by `reflect` functions.
template <class T>
class Reflector {
public:
    explicit Reflector(ComponentType& type) : type_(type) {}

    template <class Base, class V>
    Reflector& field(std::string name, V Base::*member) {
        type_.fields.push_back({std::move(name), &FieldTraits<V>::type(),
                                [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
        return *this;
    }
    template <class Base>
    Reflector& method(std::string name, void (Base::*fn)()) {
        type_.methods.push_back({std::move(name), ArgKind::None,
                                 [fn](Component& c, const ActionArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class Base, class A>
    Reflector& method(std::string name, void (Base::*fn)(A)) {
        type_.methods.push_back({std::move(name), argKindOf<A>(), [fn](Component& c, const ActionArg& a) {
                                     (static_cast<T&>(c).*fn)(argValue<A>(a));
                                 }});
        return *this;
    }
    // Copies the fields and methods declared by a registered base class.
    template <class Base>
    Reflector& inherit();

private:
    ComponentType& type_;
};

// Every component class that scene files, spawning or bound actions can name. One table for the
// whole program, not a runtime service: it describes the classes compiled in, which no run changes.
class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    // Registers T under `name`, calling `T::reflect(Reflector<T>&)` when T declares one.
    // Registering the same class again is harmless.
    template <class T>
    const ComponentType& add(std::string name) {
        if (auto* existing = find(typeid(T))) return *existing;
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->id = typeid(T);
        if constexpr (std::is_default_constructible_v<T>)
            type->create = [] {
                auto c = std::make_unique<T>();
                c->setFrameHooks(Component::frameHooksOf<T>());
                c->setPhysicsHooks(Component::physicsHooksOf<T>());
                return std::unique_ptr<Component>(std::move(c));
            };
        type->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        Reflector<T> r(*type);
        if constexpr (requires { T::reflect(r); }) T::reflect(r);
        return store(std::move(type));
    }

    // Sets the check of T's scene values (ComponentType::check); T must be registered.
    template <class T>
    void setCheck(std::function<void(const T&, std::vector<FieldProblem>&)> check) {
        auto it = byId_.find(typeid(T));
        if (it == byId_.end()) return;
        it->second->check = [check = std::move(check)](const Component& c, std::vector<FieldProblem>& out) {
            check(static_cast<const T&>(c), out);
        };
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index id) const;
    // The most derived registered type of an instance.
    const ComponentType* typeOf(const Component& c) const;
    std::vector<const ComponentType*> all() const;

private:
    const ComponentType& store(std::unique_ptr<ComponentType> type);
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byId_;
};

template <class T>
template <class Base>
Reflector<T>& Reflector<T>::inherit() {
    const ComponentType* base = ComponentRegistry::instance().find(typeid(Base));
    if (!base) return *this;
    for (auto& f : base->fields) {
        auto address = f.address;
        type_.fields.push_back({f.name, f.type, address});
    }
    for (auto& m : base->methods) type_.methods.push_back(m);
    return *this;
}

// Copies every declared field of `src` into `dst` (same type); references are passed through `remap`,
// which returns the object a reference should point at in the copy.
void copyFields(const ComponentType& type, Component& src, Component& dst, const std::function<Object*(Object*)>& remap);

} // namespace engine
