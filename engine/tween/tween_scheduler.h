#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_sequence.h"

namespace engine {

class Runtime;
class Transform;

// How a tween turns its eased fraction into a value and where it writes it.
enum class TweenKind : uint8_t { Direct, Lerp, Slerp, Shake, Sequence };

// TweenHot::flags bits.
namespace tween_flag {
inline constexpr uint16_t kStarted = 1 << 0;
inline constexpr uint16_t kUnscaled = 1 << 1;
inline constexpr uint16_t kRelative = 1 << 2;
inline constexpr uint16_t kHasUpdate = 1 << 3;
inline constexpr uint16_t kNested = 1 << 4;
inline constexpr uint16_t kDead = 1 << 5;
inline constexpr uint16_t kCompleted = 1 << 6;
inline constexpr uint16_t kFromSet = 1 << 7;
} // namespace tween_flag

// What the per-frame loop reads, packed apart from the callbacks so a frame walks little memory.
struct TweenHot {
    double time = 0;         // since creation, delay included; inside a sequence the last time shown
    double invDuration = 0;  // tweens: 1 / duration
    double length = 0;       // tweens: all loops, without the delay; infinite when endless
    int64_t born = -1;       // runtime frame it was made in; it first moves on the next one
    float delay = 0;
    float duration = 0;      // one loop
    float timeScale = 1;     // the tween's own pace, times the frame time it runs on
    int32_t loops = 1;       // -1 forever
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    TweenKind kind = TweenKind::Direct;
    uint16_t flags = 0;
    Lifetime* life = nullptr;  // the target's; owned through TweenCold::lifeOwner
    float* out = nullptr;      // Direct tweens write here
    Vec4 from{0};
    Vec4 to{0};

    // Works out invDuration and length again after duration or loops changed.
    void measure() {
        invDuration = duration > 0 ? 1.0 / duration : 0.0;
        length = duration <= 0 ? 0.0 : loops < 0 ? HUGE_VAL : static_cast<double>(duration) * loops;
    }
};

struct TweenEntry {
    double start = 0;
    double span = 0;
    uint32_t child = 0;           // slot of a nested tween or sequence
    std::function<void()> call;   // set for a callback entry
};

struct TweenCold {
    uint32_t generation = 1;
    uint32_t parent = UINT32_MAX;
    const Object* target = nullptr;
    const Object* owner = nullptr;  // the scene object of a component target
    std::shared_ptr<Lifetime> lifeOwner;
    std::function<Vec4()> get;
    std::function<void(const Vec4&)> set;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::vector<TweenEntry> entries;  // sequences
    double lastStart = 0;             // sequences: where the last tween went (join)
    int64_t lastLoop = 0;             // sequences: loop and place in it at the last update,
    double lastLocal = -1;            //   -1 before the start
    std::vector<Vec2> shakePath;      // shakes: offsets visited in turn, ending at zero
    bool snap = false;
};

// The per-runtime tween scheduler (`Runtime::service<TweenScheduler>()`, or `tweens()`). Tweens
// belong to it, keyed by their target object, and outlive whoever started them until they end or
// are killed; a tween whose target is destroyed stops silently. Updated once per frame from a
// late-frame hook, after every lateUpdate.
class TweenScheduler : public Object {
public:
    TweenScheduler();
    ~TweenScheduler() override;

    // Installs the frame hook on `runtime`, which must outlive the scheduler (as it does for its
    // services). Done at most once; the first tween made through the current runtime's service
    // does it too.
    void attach(Runtime& runtime);
    // Moves every running tween on by one frame; normally called by the hook.
    void update(double scaledDelta, double unscaledDelta);

    // ---- plain values, keyed by `target` (whose destruction stops the tween)
    TweenHandle to(const Object& target, float& value, float end, float duration);
    TweenHandle to(const Object& target, std::function<float()> get, std::function<void(float)> set, float end,
                   float duration);
    TweenHandle toInt(const Object& target, std::function<int()> get, std::function<void(int)> set, int end,
                      float duration);
    TweenHandle toVec2(const Object& target, std::function<Vec2()> get, std::function<void(Vec2)> set,
                       const Vec2& end, float duration);
    TweenHandle toVec3(const Object& target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                       const Vec3& end, float duration);
    TweenHandle toColor(const Object& target, std::function<Color()> get, std::function<void(Color)> set,
                        const Color& end, float duration);
    // Only the alpha of a colour moves.
    TweenHandle toAlpha(const Object& target, std::function<Color()> get, std::function<void(Color)> set,
                        float end, float duration);

    // ---- transforms (rotations by Euler degrees, turning the shortest way)
    TweenHandle move(Transform& t, const Vec3& end, float duration);
    TweenHandle moveLocal(Transform& t, const Vec3& end, float duration);
    TweenHandle rotate(Transform& t, const Vec3& endEuler, float duration);
    TweenHandle rotateLocal(Transform& t, const Vec3& endEuler, float duration);
    TweenHandle scale(Transform& t, float end, float duration);
    TweenHandle scale(Transform& t, const Vec3& end, float duration);

    // Shakes a 2D position around where it is when the shake starts, and returns it there.
    // `vibrato` is direction changes per second, `randomness` the spread (degrees, 0..180) of
    // each new direction around the opposite of the last; with `fadeOut` the swing shrinks to 0.
    TweenHandle shake(const Object& target, std::function<Vec2()> get, std::function<void(Vec2)> set, float duration,
                      float strength, int vibrato = 10, float randomness = 90, bool snapping = false,
                      bool fadeOut = true);

    TweenSequence sequence();

    // ---- by target. A sequence counts as tweening every target of the tweens inside it; a
    // scene object also matches the tweens of its components (its transform among them).
    // Returns how many tweens or sequences were stopped.
    int kill(const Object& target, bool complete = false);
    int killAll(bool complete = false);
    bool isTweening(const Object& target) const;
    // Running top-level tweens and sequences.
    int activeCount() const;

private:
    friend class TweenHandleBase;
    friend class TweenHandle;
    friend class TweenSequence;

    TweenHot* hotFor(uint32_t slot, uint32_t generation);
    TweenCold* coldFor(uint32_t slot, uint32_t generation);
    uint32_t allocate(TweenKind kind, const Object* target, float duration);
    TweenHandle handleFor(uint32_t slot);
    // A tween of a value read and written through `get` and `set`: Lerp for points, Slerp for rotations.
    TweenHandle makeLerp(const Object& target, std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                         const Vec4& end, float duration, TweenKind kind = TweenKind::Lerp);
    void lazyAttach();

    void advance(uint32_t slot, double time);
    void advanceTween(uint32_t slot, double time);
    void advanceSequence(uint32_t slot, double time);
    double mapSequence(uint32_t slot, int64_t loop, double local) const;
    void startTween(uint32_t slot);
    void render(uint32_t slot, int64_t loop, double x);
    void renderEased(uint32_t slot, float eased, float steps);
    void showStart(uint32_t slot);
    void renderValue(uint32_t slot, const Vec4& value);
    void moveSequence(uint32_t slot, double from, double to);
    void rewindSequence(uint32_t slot);
    void reachEnd(uint32_t slot);
    void finish(uint32_t slot);
    void completeNow(uint32_t slot);
    void markDead(uint32_t slot);
    void release(uint32_t slot);
    void compact();
    bool matches(uint32_t slot, const Object* target) const;
    void nest(uint32_t sequence, uint32_t generation, const TweenHandleBase& child, double start);
    double spanOf(uint32_t slot) const;

    std::vector<TweenHot> hot_;
    std::deque<TweenCold> cold_;  // stable: a callback may run while new tweens are made
    std::vector<uint32_t> free_;
    std::vector<uint32_t> running_;  // top-level slots in the order they were made
    Runtime* runtime_ = nullptr;
    int hookId_ = 0;
    int64_t frame_ = -1;
    bool dirty_ = false;
    int depth_ = 0;
};

// The runtime's scheduler with its frame hook installed.
TweenScheduler& installTweens(Runtime& runtime);
// The current runtime's scheduler, installed on first use.
TweenScheduler& tweens();

} // namespace engine
