/*
 * Draws the UI over a finished frame as coloured, textured quads in screen pixels, y up from the
 * bottom-left corner. draw() walks the object tree of each root canvas, then adds the ads; images,
 * text, frames and panels all end in quad(), which gathers vertices while texture, program and
 * blending stay the same and calls flush() when one changes. Painting order is the order of the
 * calls, as there is no depth test. begin() and batch_ must agree on the GL state, since quad()
 * changes just what differs from batch_. init() has to succeed before the first draw().
 */
#include "engine/render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/graphics/ad_overlay.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/minimap.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/platform/render_settings.h"
#include "engine/render/minimap_views.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Positions arrive in pixels and are mapped to clip space: on a 1920 wide screen x = 0, 960 and
// 1920 become -1, 0 and 1. aLocal is the place inside the quad, 0..1 with y up, which the fill
// test uses because the texture coordinates run the other way in y.
const char* kUiVertex = R"(
layout(location = 0) in vec4 aPositionUv;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aFill0;
layout(location = 3) in vec4 aFill1;
layout(location = 4) in vec2 aLocal;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vFill0;
out vec4 vFill1;
out vec2 vLocal;
void main() {
    vUv = aPositionUv.zw;
    vColor = aColor;
    vFill0 = aFill0;
    vFill1 = aFill1;
    vLocal = aLocal;
    gl_Position = vec4(aPositionUv.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Fill: vFill0 = (kind, amount, centre x, centre y), vFill1 = (start angle or origin, span, clockwise, 0).
// Kinds: -1 none, 0 horizontal, 1 vertical, 2 radial.
// FILL is defined for the program that draws filled images only; software GL would pay for the
// fill test on every pixel of every label and button otherwise.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vFill0;
in vec4 vFill1;
in vec2 vLocal;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
const float TAU = 6.28318530718;
void main() {
#ifdef FILL
    float amount = vFill0.y;
    {
        if (vFill0.x < 0.5) {
            if ((vFill1.x < 0.5 && vLocal.x > amount) || (vFill1.x >= 0.5 && vLocal.x < 1.0 - amount)) discard;
        } else if (vFill0.x < 1.5) {
            if ((vFill1.x < 0.5 && vLocal.y > amount) || (vFill1.x >= 0.5 && vLocal.y < 1.0 - amount)) discard;
        } else {
            vec2 p = vLocal - vFill0.zw;
            float theta = atan(p.y, p.x);
            float start = vFill1.z > 0.5 ? vFill1.x : vFill1.x - vFill1.y;
            float d = vFill1.z > 0.5 ? start - theta : theta - start;
            d = mod(d, TAU);
            if (d > amount * vFill1.y) discard;
        }
    }
#endif
    vec4 c = texture(uTexture, vUv) * vColor;
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// Plain colour rectangles (panels, button backs, frames) are most of the UI's pixels: software GL
// shades them without a texture lookup, and without blending where they are opaque.
const char* kUiSolidFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

constexpr float kPi = std::numbers::pi_v<float>;

Color times(Color a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Centre, sweep start (clockwise) and span of a radial fill, in the image's 0..1 square.
void radialFill(FillMethod method, int origin, Vec2& centre, float& start, float& span) {
    // Wraps the origin into 0..3, negative values included, so it can index the tables below: 5
    // becomes 1 and -1 becomes 3.
    origin = ((origin % 4) + 4) % 4;
    if (method == FillMethod::Radial90) {
        // Angles are measured as atan(y, x) with y up. Origin 0 is the bottom-left corner: a
        // clockwise fill starts at pi/2 (straight up) and sweeps a quarter turn to 0 (right). The
        // shader gets the counter-clockwise start by subtracting the span, so one table serves
        // both directions.
        const Vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float starts[] = {kPi / 2, 0, -kPi / 2, kPi};
        centre = corners[origin];
        start = starts[origin];
        span = kPi / 2;
    } else if (method == FillMethod::Radial180) {
        // The centre sits in the middle of an edge, bottom, left, top, right for origins 0 to 3.
        // From the bottom edge the clockwise sweep goes from pi (left) over the top to 0 (right).
        const Vec2 edges[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float starts[] = {kPi, kPi / 2, 0, -kPi / 2};
        centre = edges[origin];
        start = starts[origin];
        span = kPi;
    } else {
        // A full turn about the middle; the origin picks just the starting direction: bottom,
        // right, top, left.
        const float starts[] = {-kPi / 2, 0, kPi / 2, kPi};
        centre = {0.5f, 0.5f};
        start = starts[origin];
        span = 2 * kPi;
    }
}

} // namespace

// The texture cache is shared and must outlive this pass; the text cache is the pass's own.
UiPass::UiPass(TextureCache& textures, std::string defaultFont, std::string assetRoot)
    : textures_(textures), defaultFont_(std::move(defaultFont)), text_(std::move(assetRoot)) {}

UiPass::~UiPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiPass::init(std::string& error) {
    if (!plain_.build("ui", kUiVertex, kUiFragment, error)) return false;
    // The same fragment source is built a second time with FILL defined, so the choice is made
    // when compiling and the plain program holds no fill branch.
    std::string filled = std::string("#define FILL 1\n") + kUiFragment;
    if (!filled_.build("ui-fill", kUiVertex, filled.c_str(), error)) return false;
    if (!solid_.build("ui-solid", kUiVertex, kUiSolidFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers these offsets together with the buffer bound now. flush() may
    // give that buffer new storage but keeps its id, so this needs doing once. Four-float
    // attributes rely on x, y, u, v and r, g, b, a lying side by side in Vertex.
    auto attribute = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    attribute(0, 4, offsetof(Vertex, x));
    attribute(1, 4, offsetof(Vertex, r));
    attribute(2, 4, offsetof(Vertex, fill0));
    attribute(3, 4, offsetof(Vertex, fill1));
    attribute(4, 2, offsetof(Vertex, lx));
    glBindVertexArray(0);
    // Room for 256 quads of six vertices before the vector has to grow.
    vertices_.reserve(6 * 256);
    return true;
}

// Puts GL into the state the batching assumes. It runs at the start of draw() and again after a
// minimap has drawn with its own state; screen_ must be set before.
void UiPass::begin() {
    glViewport(0, 0, static_cast<GLsizei>(screen_.x), static_cast<GLsizei>(screen_.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's alpha adds up as coverage: half-transparent
    // over opaque gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The order matters: plain_ comes last and so stays in use, which is what batch_ is set to
    // below.
    for (const GlProgram* p : {&filled_, &solid_, &plain_}) {
        p->use();
        glUniform2f(p->uniform("uScreen"), screen_.x, screen_.y);
        glUniform1i(p->uniform("uTexture"), 0);
    }
    batch_ = Batch{0, &plain_, true};
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array, and the uploads in flush() go to
    // whatever is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void UiPass::draw(Runtime& runtime, MinimapViews& minimaps, int width, int height, RenderStats& stats) {
    runtime_ = &runtime;
    minimaps_ = &minimaps;
    stats_ = &stats;
    // Set ahead of begin(), which takes the viewport and the uScreen uniform from it.
    screen_ = {static_cast<float>(width), static_cast<float>(height)};
    begin();
    auto* settings = runtime.findService<RenderSettings>();
    textScale_ = settings ? std::clamp(settings->textScale, 0.5f, 2.0f) : 1.0f;

    UiSystem::of(runtime).rootCanvases(canvases_);
    for (Canvas* c : canvases_) {
        // Kept for drawText(), which rasterises glyphs at the scale of the canvas being walked.
        canvasScale_ = c->scaleFactor(screen_);
        drawObject(c->gameObject(), 1);
    }
    drawAds();
    // The last batch refers to its texture by id, so it is drawn before the text cache gets the
    // chance to delete unused ones.
    flush();
    text_.endFrame();
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Paints an object before its children, so children lie on top and later siblings cover earlier
// ones. An inactive object hides its whole subtree.
void UiPass::drawObject(GameObject& object, float groupAlpha) {
    if (!object.activeSelf()) return;
    if (auto* group = object.getComponent<UiGroup>(); group && group->enabled())
        groupAlpha = group->ignoreParentGroups() ? group->alpha() : groupAlpha * group->alpha();
    if (groupAlpha <= 0.001f) return;
    if (auto* rt = dynamic_cast<RectTransform*>(&object.transform())) {
        Rect rect = rt->screenRect(screen_);
        // An object without area draws nothing itself, but its children are still visited as they
        // have rectangles of their own. The test also keeps drawImage() from dividing by a zero
        // height.
        if (rect.size.x > 0 && rect.size.y > 0) {
            // Map, then image, then text: a label on the same object as a picture stays readable
            // above it.
            if (auto* map = object.getComponent<Minimap>(); map && map->enabled()) drawMinimap(*map, *rt, rect, groupAlpha);
            if (auto* image = object.getComponent<Image>(); image && image->enabled()) drawImage(*image, rect, groupAlpha);
            if (auto* text = object.getComponent<Text>(); text && text->enabled()) drawText(*text, *rt, rect, groupAlpha);
        }
    }
    for (Transform* child : object.transform().children()) drawObject(child->gameObject(), groupAlpha);
}

void UiPass::drawImage(const Image& image, Rect rect, float groupAlpha) {
    Color color = image.color();
    const Button* button = image.gameObject().getComponent<Button>();
    if (button && button->enabled()) {
        color = times(color, button->stateColor());
        // A held button sinks a little as well as darkening, so the press reads without colour.
        if (button->isPressed()) {
            // Takes 4% off each side: a 100 pixel wide button is drawn 92 wide about the same
            // centre.
            Vec2 inset = rect.size * 0.04f;
            rect = Rect{rect.min + inset, rect.size - inset * 2.0f};
        }
    }
    color.a *= groupAlpha;
    if (color.a <= 0.001f) return;
    // White times the colour gives a plain rectangle; this stays in place without a sprite or when
    // its file could not be read (id 0).
    GLuint texture = textures_.white();
    if (const auto& sprite = image.sprite()) {
        const Texture& t = textures_.get(sprite->path());
        if (t.id) {
            texture = t.id;
            if (image.preserveAspect() && t.width > 0 && t.height > 0) {
                float aspect = static_cast<float>(t.width) / static_cast<float>(t.height);
                // Fits the picture inside the rectangle and centres it: a square picture in a
                // 200x100 box is limited by the height and becomes 100x100.
                Vec2 fit = rect.size.x / rect.size.y > aspect ? Vec2(rect.size.y * aspect, rect.size.y)
                                                               : Vec2(rect.size.x, rect.size.x / aspect);
                rect = Rect{rect.center() - fit * 0.5f, fit};
            }
        }
    }
    Quad q;
    q.min = rect.min;
    q.max = rect.max();
    // Pictures store their top row first; the screen's y grows upwards.
    q.uvMin = {0, 1};
    q.uvMax = {1, 0};
    q.color = color;
    if (image.imageType() == ImageType::Filled) {
        float amount = image.fillAmount();
        if (amount <= 0) return;
        FillMethod method = image.fillMethod();
        if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
            q.fill0 = Vec4(method == FillMethod::Horizontal ? 0 : 1, amount, 0, 0);
            // Origin 1 fills from the right or the top: with an amount of 0.25 the shader discards
            // local positions below 0.75. Other values fill from the left or the bottom.
            q.fill1 = Vec4(image.fillOrigin() == 1 ? 1 : 0, 0, 0, 0);
        } else {
            Vec2 centre;
            float start = 0, span = 0;
            radialFill(method, image.fillOrigin(), centre, start, span);
            q.fill0 = Vec4(2, amount, centre.x, centre.y);
            q.fill1 = Vec4(start, span, image.fillClockwise() ? 1 : 0, 0);
        }
    }
    quad(texture, q);
}

void UiPass::drawText(const Text& text, const RectTransform& rt, const Rect& rect, float groupAlpha) {
    if (text.text().empty()) return;
    Color color = text.color();
    color.a *= groupAlpha;
    if (color.a <= 0.001f) return;
    // Rasterise at the canvas's scale; the element's own scale (tweens) stretches the texture.
    Vec2 k = rt.scaleToScreen(screen_) / std::max(canvasScale_, 1e-4f);
    // A mirrored element keeps readable text, since the sign of its scale is dropped.
    k = glm::abs(k);
    if (k.x <= 1e-4f || k.y <= 1e-4f) return;
    // Wrapping happens in unstretched layout pixels, hence the division: a 300 pixel wide box at k
    // = 1.5 wraps at 200.
    int wrap = static_cast<int>(std::lround(rect.size.x / k.x));
    auto alignment = static_cast<int>(text.alignment());
    const std::string& font = text.font() ? text.font()->path() : defaultFont_;
    auto scaled = [&](int size) { return static_cast<int>(std::lround(static_cast<float>(size) * canvasScale_)); };
    const int baseSize = scaled(text.fontSize());
    const int wantedSize = static_cast<int>(std::lround(static_cast<float>(baseSize) * textScale_));
    // Larger text grows only as far as it still fits its label (no more lines than the label
    // holds, no word out of it); a label with a smallest size shrinks to its box down to that.
    const int smallestSize = text.minFontSize() > 0 ? std::min(scaled(text.minFontSize()), baseSize) : baseSize;
    // A size is searched for only when there is a range. At canvas scale 1, font size 20 with
    // minimum 10 and text scale 1.5 searches 10 to 30; without a minimum and at text scale 1 both
    // ends are 20 and the layout is taken directly.
    const TextLayout* layout =
        wantedSize > smallestSize
            ? text_.fitted(font, smallestSize, wantedSize, text.text(), text.richText(), wrap, alignment,
                           static_cast<int>(std::lround(rect.size.y / k.y)))
            : text_.layout(font, wantedSize, text.text(), text.richText(), wrap, alignment);
    if (!layout) return;
    Vec2 block(static_cast<float>(layout->width) * k.x, static_cast<float>(layout->height) * k.y);
    // Alignment counts row by row from the upper left: 5 is column 2, row 1, the middle of the
    // right edge.
    int column = alignment % 3, row = alignment / 3;
    float left = column == 0 ? rect.min.x : column == 1 ? rect.center().x - block.x / 2 : rect.max().x - block.x;
    float top = row == 0 ? rect.max().y : row == 1 ? rect.center().y + block.y / 2 : rect.min.y + block.y;
    for (const TextRun& run : layout->runs) {
        Quad q;
        // Runs are placed with y down from the block's top while the screen's y grows upwards, so
        // offsets are subtracted: top 100, run y 10 and height 20 at k = 1 cover 70 to 90.
        q.min = {left + static_cast<float>(run.x) * k.x, top - static_cast<float>(run.y + run.height) * k.y};
        q.max = {left + static_cast<float>(run.x + run.width) * k.x, top - static_cast<float>(run.y) * k.y};
        q.uvMin = {0, 1};
        q.uvMax = {1, 0};
        // Run textures are white, so the colour comes from the quad. A tagged run keeps its own
        // colour but takes the label's alpha as well, and so fades along with its groups.
        q.color = run.tinted ? Color{run.color.r, run.color.g, run.color.b, run.color.a * color.a} : color;
        quad(run.texture, q);
    }
}

void UiPass::drawMinimap(const Minimap& map, const RectTransform& rt, const Rect& rect, float groupAlpha) {
    const Camera* camera = map.camera.get();
    if (!camera || !camera->isActiveAndEnabled()) return;
    auto px = [](float v) { return static_cast<int>(std::lround(v)); };
    // The map gets whole pixels. The inner edge of the frame is built from the same rounded
    // numbers, which leaves no gap between the two.
    int x = px(rect.min.x), y = px(rect.min.y), width = px(rect.size.x), height = px(rect.size.y);
    if (map.border > 0) {
        // Only the frame's four sides: the map covers the rest of it, and software GL pays for
        // every blended pixel.
        Vec2 b = glm::abs(rt.scaleToScreen(screen_)) * map.border;
        Vec2 outerMin = rect.min - b, outerMax = rect.max() + b;
        Vec2 innerMin(static_cast<float>(x), static_cast<float>(y));
        Vec2 innerMax = innerMin + Vec2(static_cast<float>(width), static_cast<float>(height));
        Quad side;
        side.color = {0.08f, 0.09f, 0.12f, 0.9f * groupAlpha};
        // Bottom and top strips span the full width and the left and right ones fit between them.
        // Overlapping corners would be blended twice and show darker, as the colour is
        // translucent.
        for (auto [min, max] : {std::pair{outerMin, Vec2(outerMax.x, innerMin.y)}, std::pair{Vec2(outerMin.x, innerMax.y), outerMax},
                                std::pair{Vec2(outerMin.x, innerMin.y), Vec2(innerMin.x, innerMax.y)},
                                std::pair{Vec2(innerMax.x, innerMin.y), Vec2(outerMax.x, innerMax.y)}}) {
            // Rounding can move the map's edge past a thin border, leaving a strip with no area.
            if (min.x >= max.x || min.y >= max.y) continue;
            side.min = min;
            side.max = max;
            quad(textures_.white(), side);
        }
    }
    // Quads queued so far belong beneath the map and must reach the screen first. Afterwards
    // begin() restores the viewport, programs and bindings and resets batch_ to match.
    flush();
    minimaps_->draw(map, *camera, x, y, width, height, *stats_);
    begin();
}

// Stores the rectangles that drawAds() paints later, so it has to run before draw() for banners to
// be current. The returned reference is to a member that the next call overwrites; without an ads
// service the list is empty.
const std::vector<Rect>& UiPass::placeBanners(Runtime& runtime, Vec2 screen) {
    bannerRects_.clear();
    if (auto* sdk = runtime.findService<ads::AdsSdk>()) {
        sdk->network().bannerPlaces(banners_);
        for (const auto& banner : banners_) bannerRects_.push_back(AdOverlay::bannerRect(banner.size, banner.position, screen));
    }
    return bannerRects_;
}

// Banners go first, so a full-screen ad with its close button and countdown covers them.
void UiPass::drawAds() {
    auto* sdk = runtime_->findService<ads::AdsSdk>();
    if (!sdk) return;
    AdOverlay& overlay = AdOverlay::of(*runtime_);
    overlay.update(*runtime_);
    for (const Rect& r : bannerRects_) adPanel(r, "Ad", 0.45f);
    const auto& front = overlay.front();
    if (!front) return;
    adPanel(Rect{{0, 0}, screen_}, "Ad", 0.18f);
    Rect close = AdOverlay::closeButtonRect(screen_);
    Quad q;
    q.min = close.min;
    q.max = close.max();
    q.color = {0.9f, 0.9f, 0.92f, 1};
    quad(textures_.white(), q);
    label("X", static_cast<int>(close.size.y * 0.7f), {0.1f, 0.1f, 0.1f, 1}, close);
    int countdown = overlay.rewardCountdown(runtime_->time().realtimeSinceStartup());
    if (countdown > 0) {
        // Assigning to the member reuses its storage from frame to frame.
        countdownText_ = "Reward in ";
        countdownText_ += std::to_string(countdown);
        float h = screen_.y * 0.08f;
        // The line sits in a strip a tenth of the way up the screen: at a height of 1000 it
        // reaches from about 100 to 212.
        label(countdownText_, static_cast<int>(h), {1, 1, 1, 1}, Rect{{0, screen_.y * 0.1f}, {screen_.x, h * 1.4f}});
    }
}

void UiPass::adPanel(const Rect& r, const std::string& caption, float shade) {
    Quad back;
    back.min = r.min;
    back.max = r.max();
    back.color = {shade, shade, shade + 0.04f, 1}; // opaque: the renderer leaves out the 3D under a banner
    quad(textures_.white(), back);
    // The frame line is 3% of the panel's height but at least 2 pixels: a 50 pixel banner would
    // get 1.5 and is given 2. The strips overlap in the corners, which does not show because the
    // line is opaque.
    Vec2 edge(std::max(2.0f, r.size.y * 0.03f));
    const Color line{0.95f, 0.75f, 0.1f, 1};
    for (const Rect& e : {Rect{r.min, {r.size.x, edge.y}}, Rect{{r.min.x, r.max().y - edge.y}, {r.size.x, edge.y}},
                          Rect{r.min, {edge.x, r.size.y}}, Rect{{r.max().x - edge.x, r.min.y}, {edge.x, r.size.y}}}) {
        Quad q;
        q.min = e.min;
        q.max = e.max();
        q.color = line;
        quad(textures_.white(), q);
    }
    // The cap matters for full-screen panels: at a screen height of 1000 the caption is about 120
    // pixels rather than 500, while a 50 pixel banner gets 25.
    label(caption, static_cast<int>(std::min(r.size.y * 0.5f, screen_.y * 0.12f)), {1, 1, 1, 1}, r);
}

// Centres unwrapped plain text in a rectangle. The size is in screen pixels, with neither canvas
// scale nor the player's text scale applied, and is raised to 1 because callers cut fractions off
// and may arrive at 0.
void UiPass::label(const std::string& text, int pixelSize, const Color& color, const Rect& rect) {
    const TextLayout* layout = text_.layout(defaultFont_, std::max(pixelSize, 1), text, false, 0, static_cast<int>(TextAlignment::MiddleCenter));
    if (!layout) return;
    Vec2 block(static_cast<float>(layout->width), static_cast<float>(layout->height));
    Vec2 origin = rect.center() - block * 0.5f;
    for (const TextRun& run : layout->runs) {
        Quad q;
        q.min = {origin.x + static_cast<float>(run.x), origin.y + block.y - static_cast<float>(run.y + run.height)};
        q.max = {origin.x + static_cast<float>(run.x + run.width), origin.y + block.y - static_cast<float>(run.y)};
        q.uvMin = {0, 1};
        q.uvMax = {1, 0};
        q.color = color;
        quad(run.texture, q);
    }
}

void UiPass::quad(GLuint texture, const Quad& q) {
    Batch next{texture, &plain_, true};
    // Fill kinds start at 0 and -1 means none, so the threshold lies between them. A filled
    // rectangle without a picture also goes this way and samples the white texture.
    if (q.fill0.x > -0.5f) next.program = &filled_;
    else if (texture == textures_.white()) next = Batch{texture, &solid_, q.color.a < 1};
    if (next.texture != batch_.texture || next.program != batch_.program || next.blend != batch_.blend) {
        // Waiting vertices were meant for the old state, so they are drawn before the program or
        // blending changes.
        flush();
        if (next.program != batch_.program) next.program->use();
        if (next.blend != batch_.blend) {
            if (next.blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
        }
        batch_ = next;
    }
    // fx and fy go from 0 to 1 across the quad. They interpolate position and texture coordinates
    // and are also passed on as the local position for the fill test.
    auto corner = [&](float fx, float fy) {
        Vertex v{};
        v.x = q.min.x + (q.max.x - q.min.x) * fx;
        v.y = q.min.y + (q.max.y - q.min.y) * fy;
        v.u = q.uvMin.x + (q.uvMax.x - q.uvMin.x) * fx;
        v.v = q.uvMin.y + (q.uvMax.y - q.uvMin.y) * fy;
        v.r = q.color.r;
        v.g = q.color.g;
        v.b = q.color.b;
        v.a = q.color.a;
        for (int i = 0; i < 4; ++i) {
            v.fill0[i] = q.fill0[i];
            v.fill1[i] = q.fill1[i];
        }
        v.lx = fx;
        v.ly = fy;
        vertices_.push_back(v);
    };
    // Two triangles sharing the diagonal from the lower left to the upper right.
    corner(0, 0);
    corner(1, 0);
    corner(1, 1);
    corner(0, 0);
    corner(1, 1);
    corner(0, 1);
    ++stats_->uiQuads;
}

void UiPass::flush() {
    if (vertices_.empty()) return;
    // Bound at drawing time and not in quad(), since a texture uploaded between two quads leaves
    // its own binding behind.
    glBindTexture(GL_TEXTURE_2D, batch_.texture);
    auto bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > capacity_) {
        // Storage at least doubles when it grows, so a slowly growing UI seldom reallocates: from
        // 1000 bytes, a need of 1100 gives 2000 and a need of 5000 gives 5000.
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++stats_->drawCalls;
    vertices_.clear();
}

} // namespace engine
