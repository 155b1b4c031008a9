#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// One run of a laid-out label: a texture of white text placed at an offset from the label's
// top-left corner (pixels, Y down), drawn in its own colour.
struct TextRun {
    GLuint texture = 0;
    int x = 0, y = 0, width = 0, height = 0;
    Color color;
    bool tinted = false; // a <color> tag chose the colour; otherwise the label's colour applies
};

struct TextLayout {
    std::vector<TextRun> runs;
    int width = 0, height = 0;
};

// Labels rasterised with SDL_ttf, kept as textures per (font, pixel size, text, rich flag, wrap
// width). A label that does not change costs one lookup and no allocation; layouts unused for a
// few seconds of frames are dropped.
class TextCache {
public:
    // Relative font paths are looked up under `assetRoot`.
    explicit TextCache(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Alignment is a TextAlignment as int: 0..8, upper-left to lower-right. Null when the font
    // cannot be opened (reported once).
    const TextLayout* layout(const std::string& font, int pixelSize, const std::string& text, bool rich,
                             int wrapWidth, int alignment);
    // The layout at the largest size from `smallestSize` up to `wantedSize` whose lines fit the
    // wrap width and `roomHeight` pixels (the smallest when none does): a label's box holding the
    // player's larger text, or a label that shrinks to its box. The size found is kept while the
    // label shows, so it is searched once and not every frame, and the sizes tried on the way are
    // only measured, never rasterised.
    const TextLayout* fitted(const std::string& font, int smallestSize, int wantedSize, const std::string& text, bool rich,
                             int wrapWidth, int alignment, int roomHeight);
    // Drops layouts and fitted sizes not used for a while; once per frame.
    void endFrame();
    // Layouts (with their textures) and fitted sizes held now.
    size_t kept() const { return entries_.size() + fits_.size(); }
    // Fonts open now, each at one size.
    size_t fontsOpen() const { return fonts_.size(); }

private:
    struct Key {
        std::string font;
        int size;
        std::string text;
        bool rich;
        int wrap;
        int alignment;
        // What a fitted size was searched from and in; 0 for a layout.
        int smallest = 0;
        int room = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyView {
        const std::string& font;
        int size;
        const std::string& text;
        bool rich;
        int wrap;
        int alignment;
        int smallest = 0;
        int room = 0;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const Key& k) const {
            return hash(k.font, k.size, k.text, k.rich, k.wrap, k.alignment, k.smallest, k.room);
        }
        size_t operator()(const KeyView& k) const {
            return hash(k.font, k.size, k.text, k.rich, k.wrap, k.alignment, k.smallest, k.room);
        }
        static size_t hash(const std::string& font, int size, const std::string& text, bool rich, int wrap, int alignment,
                           int smallest, int room);
    };
    struct KeyEqual {
        using is_transparent = void;
        static bool same(const Key& a, const KeyView& b) {
            return a.size == b.size && a.rich == b.rich && a.wrap == b.wrap && a.alignment == b.alignment &&
                   a.smallest == b.smallest && a.room == b.room && a.text == b.text && a.font == b.font;
        }
        bool operator()(const Key& a, const Key& b) const { return a == b; }
        bool operator()(const Key& a, const KeyView& b) const { return same(a, b); }
        bool operator()(const KeyView& a, const Key& b) const { return same(b, a); }
    };
    struct Entry {
        TextLayout layout;
        uint64_t lastUsed = 0;
    };
    struct Fit {
        int size = 0;
        uint64_t lastUsed = 0;
    };

    TTF_Font* font(const std::string& path, int pixelSize);
    // The font at a style's size, set to its weight and slant.
    TTF_Font* styled(const std::string& path, int pixelSize, bool bold, bool italic, float sizeScale);
    // Width and height of the label's lines at this size, without rasterising them.
    std::pair<int, int> measure(const std::string& font, int pixelSize, const std::string& text, bool rich, int wrapWidth,
                                int alignment);
    TextLayout build(const std::string& fontPath, int pixelSize, const std::string& text, bool rich, int wrapWidth,
                     int alignment);
    static void release(TextLayout& layout);

    std::unordered_map<Key, Entry, KeyHash, KeyEqual> entries_;
    std::unordered_map<Key, Fit, KeyHash, KeyEqual> fits_;
    // Each open font holds its file open: one at a size no label has been laid out in for a while
    // (the sizes larger text tried, those of a window size left) is closed again.
    struct OpenFont {
        TTF_Font* font = nullptr;
        uint64_t lastUsed = 0;
    };
    std::map<std::pair<std::string, int>, OpenFont> fonts_;
    std::map<std::string, bool> badFonts_;
    std::string assetRoot_;
    uint64_t frame_ = 0;
    bool ttfReady_ = false;
};

} // namespace engine
