/*
 * Turns parsed scene or prefab JSON into game objects in one pass from the roots down, and queues
 * field values as jobs instead of writing them. file() fetches the document and hands each root to
 * object(), which builds the object, its transform and components, then recurses through
 * children(). Entries with a "prefab" key go to PrefabInstances, which calls back into object()
 * for the prefab's root. Records and jobs keep bare pointers to sources, namespaces and JSON
 * nodes, so this builder and the documents must outlive their use.
 */
#include "engine/scene_io/object_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/scene_io/field_values.h"
#include "engine/scene_io/json_tree.h"
#include "engine/scene_io/value_text.h"

namespace engine::sceneio {
namespace {

bool isTransform(const Component& c) { return dynamic_cast<const Transform*>(&c) != nullptr; }

} // namespace

ObjectBuilder::ObjectBuilder(Scene& scene, SceneDocuments& docs, SceneIds& ids, Problems& problems)
    : scene_(scene), docs_(docs), ids_(ids), problems_(problems), prefabs_(*this, docs, ids, problems) {}

GameObject* ObjectBuilder::file(const std::string& file, bool prefab) {
    // Set first: the object limit message and the labels of prefab instances quote it, and the
    // records of this file's own objects point at top_.
    top_.label = file;
    std::string error;
    bool reported = false;
    std::string key = docs_.normalise(file, error);
    const JsonValue* doc = key.empty() ? nullptr : docs_.get(key, error, reported);
    // The reported flag is ignored here: text handed in through put() already counts as seen, so
    // its parse error would go untold if this test honoured the flag.
    if (!doc) {
        problems_.add(file + ": " + error);
        return nullptr;
    }
    const JsonValue* roots = rootList(*doc, top_, prefab);
    if (!roots) return nullptr;
    GameObject* first = nullptr;
    // The file itself opens the stack, so a prefab that leads back to it is caught as a cycle.
    std::vector<std::string> stack{key};
    for (const JsonValue& root : *roots) {
        // empty_ is a member, not a temporary, because jobs keep the address of their namespace. A
        // root that fails yields nullptr and the loop goes on, so with roots bad, good, good the
        // second one is returned.
        Record* made = object(root, empty_, top_, nullptr, 0, stack);
        if (!first && made) first = made->object;
    }
    return first;
}

const JsonValue* ObjectBuilder::rootList(const JsonValue& doc, const Source& src, bool prefab) {
    if (!doc.isObject()) {
        problems_.add(src.label + ": the file must be a JSON object with \"objects\", " + got(doc));
        return nullptr;
    }
    problems_.checkKeys(doc, {"objects"}, src.label + ": ");
    const JsonValue* list = doc.find("objects");
    if (!list || !list->isArray()) {
        problems_.add(src.label + ": the file needs an \"objects\" list");
        return nullptr;
    }
    // PrefabInstances::instance() takes element 0 of this list unchecked and relies on this test.
    if (prefab && list->size() != 1) {
        problems_.add(src.label + ": a prefab file holds exactly one root object, this one has " + std::to_string(list->size()));
        return nullptr;
    }
    return list;
}

// Counts one object against the limit before it is built. Object 200000 still passes; number
// 200001 sets full_ and gives the one message, and later calls return false silently.
bool ObjectBuilder::countObject() {
    if (full_) return false;
    if (++objects_ <= kMaxObjects) return true;
    full_ = true;
    problems_.add(top_.label + ": the file holds more than " + std::to_string(kMaxObjects) +
                  " objects (prefab instances counted in full), too many to build");
    return false;
}

Record* ObjectBuilder::object(const JsonValue& j, const std::string& ns, const Source& src, Transform* parent, int depth,
                              std::vector<std::string>& stack) {
    if (full_) return nullptr;
    if (!j.isObject()) {
        problems_.add(src.label + ": every entry of \"objects\" and \"children\" must be a JSON object, " + got(j));
        return nullptr;
    }
    // Roots are at depth 0, so depth 64 passes and 65 is refused. A prefab's root takes the depth
    // of its instance, so the count runs on through prefabs.
    if (depth > kMaxDepth) {
        problems_.add(src.label + ": objects are nested more than " + std::to_string(kMaxDepth) + " deep");
        return nullptr;
    }
    // Branches off before countObject() because the prefab's root is counted when instance() calls
    // object() for it; counting here too would charge it twice.
    if (j.contains("prefab")) return prefabs_.instance(j, ns, src, parent, depth, stack);
    if (!countObject()) return nullptr;

    // Name and transform problems are held back until the record exists, so that their messages
    // can name the finished object.
    std::string name = "GameObject";
    std::string nameProblem;
    if (const JsonValue* n = j.find("name")) {
        if (n->isString()) name = n->string();
        else nameProblem = "\"name\" must be a string, " + got(*n);
    }
    std::string localId = ids_.read(j, Problems::where(src, name, "") + ": ");
    std::string id = localId.empty() ? std::string() : SceneIds::qualify(ns, localId);

    // the transform class must be known before the object exists
    std::unique_ptr<Transform> transform;
    std::string transformProblem;
    const JsonValue* tj = j.find("transform");
    if (tj) {
        if (!tj->isObject()) {
            transformProblem = "\"transform\" must be a JSON object, " + got(*tj);
            // Clearing tj makes the later transformValues() step skip the bad value, while the
            // object is still built.
            tj = nullptr;
        } else if (const JsonValue* t = tj->find("type")) {
            transform = makeTransform(*t, transformProblem);
        }
    }
    GameObject& o = scene_.createObject(name, std::move(transform));
    // A deque keeps its elements in place when it grows at the end, so the address of rec stays
    // valid for ids and jobs while children add more records.
    Record& rec = records_.emplace_back(Record{&o, id, &src});
    const std::string prefix = Problems::where(src, rec) + ": ";
    if (!nameProblem.empty()) problems_.add(prefix + nameProblem);
    if (!transformProblem.empty()) problems_.add(prefix + transformProblem);
    problems_.checkKeys(j, {"id", "name", "tag", "active", "transform", "components", "children"}, prefix);
    if (!id.empty()) ids_.add(id, {&rec, nullptr}, prefix);
    if (parent) o.transform().setParent(parent, false);
    header(j, o, prefix);
    if (tj) transformValues(*tj, rec, src, ns, false);

    if (const JsonValue* list = j.find("components")) {
        if (!list->isArray()) problems_.add(prefix + "\"components\" must be a list, " + got(*list));
        else
            for (const JsonValue& c : *list) component(c, rec, src, ns);
    }
    children(j, o, ns, src, depth, stack, prefix);
    return &rec;
}

void ObjectBuilder::children(const JsonValue& j, GameObject& o, const std::string& ns, const Source& src, int depth,
                             std::vector<std::string>& stack, const std::string& prefix) {
    const JsonValue* list = j.find("children");
    if (!list) return;
    if (!list->isArray()) {
        problems_.add(prefix + "\"children\" must be a list, " + got(*list));
        return;
    }
    // A child that cannot be built returns nullptr, which is dropped here, so its siblings are
    // still tried.
    for (const JsonValue& c : *list) object(c, ns, src, &o.transform(), depth + 1, stack);
}

// An absent key leaves the current value alone, which for a prefab instance is the one the
// prefab's root was built with.
void ObjectBuilder::header(const JsonValue& j, GameObject& o, const std::string& prefix) {
    if (const JsonValue* tag = j.find("tag")) {
        if (tag->isString()) o.setTag(std::string(tag->string()));
        else problems_.add(prefix + "\"tag\" must be a string, " + got(*tag));
    }
    if (const JsonValue* active = j.find("active")) {
        if (active->isBool()) o.setActive(active->boolean());
        else problems_.add(prefix + "\"active\" must be true or false, " + got(*active));
    }
}

// Returns null with the problem text set instead of reporting it, because the caller has no record
// to name in a message yet.
std::unique_ptr<Transform> ObjectBuilder::makeTransform(const JsonValue& t, std::string& problem) {
    if (!t.isString()) {
        problem = "transform \"type\" must be a string, " + got(t);
        return nullptr;
    }
    std::string name(t.string());
    const ComponentType* type = ComponentRegistry::instance().find(name);
    if (!type) {
        problem = "unknown transform type \"" + shownName(name) + "\"";
        return nullptr;
    }
    std::unique_ptr<Component> made = type->create ? type->create() : nullptr;
    if (!made || !isTransform(*made)) {
        problem = "\"" + shownName(name) + "\" is not a transform type";
        return nullptr;
    }
    // The cast is valid because isTransform() passed just above, and ownership moves on to the new
    // pointer within this one statement.
    return std::unique_ptr<Transform>(static_cast<Transform*>(made.release()));
}

// Writes the pose straight into the object. With instance set it runs on a prefab's finished root,
// after the prefab's own transform: an instance that gives just a position replaces that and keeps
// the prefab's rotation and scale.
void ObjectBuilder::transformValues(const JsonValue& t, Record& rec, const Source& src, const std::string& ns, bool instance) {
    Transform& tr = rec.object->transform();
    const ComponentType* type = ComponentRegistry::instance().typeOf(tr);
    std::string typeName = type ? type->name : "Transform";
    // The transform's class was fixed when the prefab's root was created, so an instance may not
    // give "type" or "fields" here.
    if (instance) problems_.checkKeys(t, {"position", "rotation", "scale"}, Problems::where(src, rec, "Transform") + ": ");
    else problems_.checkKeys(t, {"type", "position", "rotation", "scale", "fields"}, Problems::where(src, rec, typeName) + ": ");
    std::string error;
    float v[3];
    if (const JsonValue* p = t.find("position")) {
        if (readFloats(*p, 3, 3, v, error)) tr.setLocalPosition({v[0], v[1], v[2]});
        else problems_.add(Problems::where(src, rec, typeName, "position") + ": " + error);
    }
    if (const JsonValue* r = t.find("rotation")) {
        if (readFloats(*r, 3, 3, v, error)) tr.setLocalEulerAngles({v[0], v[1], v[2]});
        else problems_.add(Problems::where(src, rec, typeName, "rotation") + ": " + error + " (Euler degrees)");
    }
    if (const JsonValue* s = t.find("scale")) {
        if (readFloats(*s, 3, 3, v, error)) tr.setLocalScale({v[0], v[1], v[2]});
        else problems_.add(Problems::where(src, rec, typeName, "scale") + ": " + error);
    }
    if (instance) return;
    if (const JsonValue* f = t.find("fields")) {
        // The job stores the address of ns, so callers must pass a string that outlives the jobs,
        // as empty_ and the elements of namespaces_ do.
        if (!type) problems_.add(Problems::where(src, rec, typeName) + ": the transform class is not registered");
        else if (!f->isObject()) problems_.add(Problems::where(src, rec, typeName) + ": \"fields\" must be a JSON object, " + got(*f));
        else jobs_.push_back({&tr, type, f, &ns, &rec, &src});
    }
}

// The checks that refuse an entry run before attach(), so a refused component leaves the object
// unchanged. After that point bad values are reported one by one and the component stays.
void ObjectBuilder::component(const JsonValue& c, Record& rec, const Source& src, const std::string& ns) {
    if (!c.isObject()) {
        problems_.add(Problems::where(src, rec) + ": every entry of \"components\" must be a JSON object, " + got(c));
        return;
    }
    const JsonValue* t = c.find("type");
    if (!t || !t->isString()) {
        problems_.add(Problems::where(src, rec) + ": a component needs a \"type\" name" + (t ? ", " + got(*t) : std::string()));
        return;
    }
    std::string typeName(t->string());
    const std::string prefix = Problems::where(src, rec, typeName) + ": ";
    problems_.checkKeys(c, {"type", "id", "enabled", "fields"}, prefix);
    const ComponentType* type = ComponentRegistry::instance().find(typeName);
    if (!type) {
        problems_.add(prefix + "unknown component type");
        return;
    }
    if (!type->create) {
        problems_.add(prefix + "this component type cannot be created from a file (no default constructor)");
        return;
    }
    std::unique_ptr<Component> made = type->create();
    if (isTransform(*made)) {
        problems_.add(prefix + "a transform type goes in the object's \"transform\" (\"type\": \"" + typeName + "\")");
        return;
    }
    Component& comp = rec.object->attach(std::move(made));
    std::string localId = ids_.read(c, prefix);
    // Component ids go into the same table as object ids; the filled component pointer tells the
    // two apart.
    if (!localId.empty()) ids_.add(SceneIds::qualify(ns, localId), {&rec, &comp}, prefix);
    if (const JsonValue* e = c.find("enabled")) {
        if (e->isBool()) comp.setEnabled(e->boolean());
        else problems_.add(prefix + "\"enabled\" must be true or false, " + got(*e));
    }
    if (const JsonValue* f = c.find("fields")) {
        if (f->isObject()) jobs_.push_back({&comp, type, f, &ns, &rec, &src});
        else problems_.add(prefix + "\"fields\" must be a JSON object, " + got(*f));
    }
}

} // namespace engine::sceneio
