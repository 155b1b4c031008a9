#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
// Expand scales by the smaller of the screen's width and height ratios to the reference, so the
// canvas is never smaller than the reference either way: a layout made for the reference keeps
// all its room on any shape of screen, its edges only moving apart.
enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, Expand = 2 };

// The root of a UI tree. Screen-space canvases cover the whole screen; their units are scaled to
// pixels by a factor that either stays constant or follows the screen size against a reference
// resolution (matching width, height or a blend of both in log space, or expanding).
// A canvas below another canvas lays out like any element and draws within its parent canvas.
class Canvas : public Component {
public:
    RenderMode renderMode() const { return renderMode_; }
    void setRenderMode(RenderMode m) { renderMode_ = m; }
    // The camera object of a screen-space-camera or world-space canvas.
    GameObject* worldCamera() const { return worldCamera_.get(); }
    void setWorldCamera(GameObject* camera) { worldCamera_ = camera; }
    float planeDistance() const { return planeDistance_; }
    void setPlaneDistance(float d) { planeDistance_ = d; }
    // Higher orders draw on top and are hit first.
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode m) { scaleMode_ = m; }
    float constantScaleFactor() const { return scaleFactor_; }
    void setConstantScaleFactor(float f) { scaleFactor_ = f; }
    Vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vec2 r) { referenceResolution_ = r; }
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void setMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; }

    // Pixels per canvas unit on a screen of this size (1 for world-space canvases).
    float scaleFactor(Vec2 screenSize) const;
    // No canvas above this one.
    bool isRootCanvas() const;

    void awake() override;

    static void reflect(Reflector<Canvas>& r);

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<GameObject> worldCamera_;
    float planeDistance_ = 100;
    int sortingOrder_ = 0;
    ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1;
    Vec2 referenceResolution_{800, 600};
    float matchWidthOrHeight_ = 0;
};

} // namespace engine
