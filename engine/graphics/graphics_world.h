#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Runtime;
class Camera;
class Shape;
class Light;
class SpriteRenderer;
class Minimap;

// What there is to draw in one runtime. Components enter while active and enabled and leave when
// they stop being so, so a renderer never scans the scene graph or tests liveness per frame.
// Static shapes are kept apart with a version that changes whenever that set changes: a renderer
// batches them once per version instead of once per frame.
class GraphicsWorld {
public:
    GraphicsWorld();
    static GraphicsWorld& of(Runtime& runtime);

    // Different for every world ever made, so a renderer serving several runtimes in turn never
    // mistakes one world's static batch for another's.
    uint64_t id() const { return id_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Shape*>& staticShapes() const { return staticShapes_; }
    const std::vector<Shape*>& dynamicShapes() const { return dynamicShapes_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<SpriteRenderer*>& sprites() const { return sprites_; }
    const std::vector<Minimap*>& minimaps() const { return minimaps_; }
    uint64_t staticVersion() const { return staticVersion_; }

    // The enabled camera of highest depth that no enabled minimap uses (the earliest on a tie);
    // nullptr when there is none.
    Camera* mainCamera() const;
    // The brightest enabled directional light, or nullptr.
    Light* sun() const;

    void add(Camera& c) { cameras_.push_back(&c); }
    void remove(Camera& c) { erase(cameras_, &c); }
    void add(Shape& s);
    void remove(Shape& s);
    void add(Light& l) { lights_.push_back(&l); }
    void remove(Light& l) { erase(lights_, &l); }
    void add(SpriteRenderer& s) { sprites_.push_back(&s); }
    void remove(SpriteRenderer& s) { erase(sprites_, &s); }
    void add(Minimap& m) { minimaps_.push_back(&m); }
    void remove(Minimap& m) { erase(minimaps_, &m); }
    // Call after moving a static shape or changing its mesh.
    void staticShapesChanged() { ++staticVersion_; }

private:
    template <class T>
    static void erase(std::vector<T*>& list, T* item) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

    std::vector<Camera*> cameras_;
    std::vector<Shape*> staticShapes_;
    std::vector<Shape*> dynamicShapes_;
    std::vector<Light*> lights_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<Minimap*> minimaps_;
    uint64_t staticVersion_ = 0;
    uint64_t id_;
};

} // namespace engine
