#pragma once

#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

// One-line text and fill effects on the tween scheduler, in game time: each call starts a tween
// and returns at once. The tween stops by itself when its label, image or object goes away.
class TweenWrapper {
public:
    // Types `endVal` into the label over 1 / `speed` seconds.
    static void TypeWriter(engine::Text& textComponent, const std::string& endVal, int speed);
    // Counts from `startingVal` to `endVal` in the label over 1 / `speed` seconds.
    static void TypeWriter(engine::Text& textComponent, int endVal, int startingVal, int speed);
    // Sets the object's active flag to `endVal` after `duration` seconds.
    static void Toggle(engine::GameObject& obj, bool endVal, float duration);
    // Shows the image or label at opacity `startVal` and fades it to `endVal` over `speed` seconds.
    static void Fade(engine::Image& imageComponent, float endVal, float startVal, int speed);
    static void Fade(engine::Text& textComponent, float endVal, float startVal, int speed);
};

} // namespace game
