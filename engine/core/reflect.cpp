/*
 * Keeps the table of component types and uses their field descriptions to name types and copy
 * values. Lookups go by registered name or by C++ type, and both indexes point into the one list
 * that owns the descriptions. Copying a component is two steps per field: the type's own copy
 * function, then a walk through lists, records and events that redirects the references inside.
 */
#include "engine/core/reflect.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/game_object.h"

namespace engine {

const FieldInfo* ComponentType::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ComponentType::method(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType& ComponentRegistry::store(std::unique_ptr<ComponentType> type) {
    ComponentType& t = *type;
    // The maps hold plain pointers, which stay valid as types_ grows because each description sits
    // in its own allocation.
    byName_[t.name] = &t;
    byId_[t.id] = &t;
    types_.push_back(std::move(type));
    return t;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::find(std::type_index id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

// typeid on a reference gives the object's actual class, and the lookup is exact: an unregistered
// subclass of a registered class yields null.
const ComponentType* ComponentRegistry::typeOf(const Component& c) const { return find(typeid(c)); }

std::vector<const ComponentType*> ComponentRegistry::all() const {
    std::vector<const ComponentType*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

std::string describe(const FieldType& type) {
    switch (type.kind) {
        case FieldKind::List: return "list<" + describe(*type.element) + ">";
        case FieldKind::ComponentRef: {
            if (auto* t = ComponentRegistry::instance().find(type.target)) return "ref<" + t->name + ">";
            int status = 0;
            // The demangled name is allocated with malloc, hence the free below, which also
            // accepts the null left by a failure.
            char* n = abi::__cxa_demangle(type.target.name(), nullptr, nullptr, &status);
            std::string name = status == 0 && n ? n : type.target.name();
            std::free(n);
            return "ref<" + name + ">";
        }
        case FieldKind::Asset: return "asset<" + type.assetKind + ">";
        default: return type.name;
    }
}

namespace {

void remapValue(const FieldType& type, void* value, const std::function<Object*(Object*)>& remap) {
    switch (type.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            if (Object* o = type.getRef(value)) type.setRef(value, remap(o));
            break;
        case FieldKind::List:
            for (size_t i = 0, n = type.size(value); i < n; ++i) remapValue(*type.element, type.at(value, i), remap);
            break;
        case FieldKind::Record:
            for (const RecordMember& m : type.members) remapValue(*m.type, m.address(value), remap);
            break;
        case FieldKind::Event:
            // Listeners with no target, or whose target is gone, keep what was copied.
            for (auto& l : static_cast<SceneEvent*>(value)->listeners)
                if (GameObject* t = l.target.raw(); t && l.target) l.target.reset(dynamic_cast<GameObject*>(remap(t)));
            break;
        default: break;
    }
}

} // namespace

void copyFields(const ComponentType& type, Component& src, Component& dst, const std::function<Object*(Object*)>& remap) {
    for (auto& f : type.fields) {
        void* to = f.address(dst);
        // Copy first, then remap the destination's value in place, so the source keeps its own
        // references.
        f.type->copy(to, f.address(src));
        remapValue(*f.type, to, remap);
    }
}

} // namespace engine
