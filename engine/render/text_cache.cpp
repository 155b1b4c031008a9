/*
 * Turns label text into textured runs and keeps them, so that text shown again is not rasterised
 * again. A label is split into styled words, wrapped into lines, and each stretch of one style in
 * a line becomes a texture. Fitting repeats the same wrapping at several sizes without drawing,
 * then asks for the ordinary layout at the size it chose. Layouts, fitted sizes and open fonts
 * remember the frame that last asked for them, and endFrame lets idle ones go. That sweep and the
 * destructor delete textures, so they need the GL context current.
 */
#include "engine/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/core/console.h"
#include "engine/render/texture_cache.h"

namespace engine {
namespace {

// Frames a layout, a fitted size or an open font may go unused before it is let go (five seconds at
// 60 frames a second): text a screen shows again soon is still there, and what has gone is let go.
constexpr uint64_t kIdleFrames = 300;

// `sizeScale` is relative to the label's own size, and `tinted` tells a colour set by a tag from
// the default one. Equality decides which neighbouring words share a texture.
struct Style {
    bool bold = false;
    bool italic = false;
    bool tinted = false;
    Color color;
    float sizeScale = 1;
    bool operator==(const Style&) const = default;
};

struct Token {
    std::string text; // a word with the spaces after it
    Style style;
    bool lineBreak = false;
};

// Takes a lower-case name, #rrggbb or #rrggbbaa; `out` is left alone when it returns false.
bool parseColor(const std::string& value, Color& out) {
    static const std::pair<const char*, Color> named[] = {
        {"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}},   {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},       {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},    {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (auto& [name, c] : named)
        if (value == name) {
            out = c;
            return true;
        }
    if (value.size() != 7 && value.size() != 9) return false;
    if (value[0] != '#') return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(value.c_str() + 1, &end, 16);
    if (*end) return false;
    // Without an alpha the colour is opaque: #ff8000 becomes 0xff8000ff, so both forms unpack
    // alike.
    if (value.size() == 7) v = (v << 8) | 0xff;
    out = {static_cast<float>((v >> 24) & 0xff) / 255.f, static_cast<float>((v >> 16) & 0xff) / 255.f,
           static_cast<float>((v >> 8) & 0xff) / 255.f, static_cast<float>(v & 0xff) / 255.f};
    return true;
}

// Splits the text into words carrying their style; rich text tags change the style, and a tag
// that is not understood is kept as text, as written.
std::vector<Token> tokenize(const std::string& text, bool rich, int baseSize) {
    std::vector<Token> tokens;
    std::vector<Style> stack{Style{}};
    std::string word;
    // The word takes the style on top of the stack, so this must run before that style changes.
    auto flush = [&] {
        if (!word.empty()) tokens.push_back({word, stack.back(), false});
        word.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (rich && ch == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                // Starts from the style in force, so nested tags add up: italic inside bold gives
                // both.
                Style next = stack.back();
                bool known = true;
                bool closing = !tag.empty() && tag[0] == '/';
                if (closing) known = tag == "/b" || tag == "/i" || tag == "/color" || tag == "/size";
                else if (tag == "b") next.bold = true;
                else if (tag == "i") next.italic = true;
                else if (tag.rfind("color=", 0) == 0) {
                    std::string value = tag.substr(6);
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
                    known = parseColor(value, next.color);
                    next.tinted = known;
                } else if (tag.rfind("size=", 0) == 0) {
                    int size = std::atoi(tag.c_str() + 5);
                    known = size > 0;
                    // A size tag is in pixels: 30 in a label of 20 gives 1.5, which styled
                    // multiplies back to 30. Fitting therefore does not shrink tagged words.
                    next.sizeScale = static_cast<float>(size) / static_cast<float>(std::max(baseSize, 1));
                } else known = false;
                if (known) {
                    flush();
                    if (closing) {
                        // A closing tag undoes the latest open one. The base style stays, so a
                        // stray closing tag merely disappears.
                        if (stack.size() > 1) stack.pop_back();
                    } else {
                        stack.push_back(next);
                    }
                    i = close;
                    continue;
                }
            }
        }
        if (ch == '\n') {
            flush();
            tokens.push_back({"", stack.back(), true});
            continue;
        }
        word += ch;
        // The space counts in its word's width; a second one in a row becomes a token of its own.
        if (ch == ' ') flush();
    }
    flush();
    return tokens;
}

} // namespace

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_) release(entry.layout);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f.font);
    if (ttfReady_) TTF_Quit();
}

void TextCache::release(TextLayout& layout) {
    for (auto& run : layout.runs)
        if (run.texture) glDeleteTextures(1, &run.texture);
    layout.runs.clear();
}

// A stored key and a view of the same parts must hash alike, or a lookup by view would miss the
// entry.
size_t TextCache::KeyHash::hash(const std::string& font, int size, const std::string& text, bool rich, int wrap,
                                int alignment, int smallest, int room) {
    size_t h = std::hash<std::string>{}(text);
    h ^= std::hash<std::string>{}(font) + 0x9e3779b9 + (h << 6) + (h >> 2);
    h ^= static_cast<size_t>(size) * 1000003u + static_cast<size_t>(wrap) * 7919u + static_cast<size_t>(alignment) * 31u + (rich ? 1u : 0u);
    h ^= static_cast<size_t>(smallest) * 2654435761u + static_cast<size_t>(room) * 40503u;
    return h;
}

TTF_Font* TextCache::font(const std::string& path, int pixelSize) {
    auto key = std::make_pair(path, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font;
    }
    // Failures are kept by path, not by size: one is logged once and rules out every size not
    // already open.
    if (badFonts_.count(path)) return nullptr;
    if (!ttfReady_) {
        if (TTF_Init() != 0) {
            Console::log(std::string("Renderer: cannot start the font library: ") + TTF_GetError());
            badFonts_[path] = true;
            return nullptr;
        }
        ttfReady_ = true;
    }
    std::filesystem::path file(path);
    if (file.is_relative()) file = std::filesystem::path(assetRoot_) / file;
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f) {
        Console::log("Renderer: cannot open font " + file.string() + ": " + TTF_GetError());
        badFonts_[path] = true;
        return nullptr;
    }
    fonts_[key] = OpenFont{f, frame_};
    return f;
}

// The layout stays owned by the cache, and a later endFrame may free it with its textures. Ask
// again each frame instead of keeping the pointer; asking is also what keeps the entry alive.
const TextLayout* TextCache::layout(const std::string& fontPath, int pixelSize, const std::string& text, bool rich,
                                    int wrapWidth, int alignment) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    KeyView view{fontPath, pixelSize, text, rich, wrapWidth, alignment};
    auto it = entries_.find(view);
    if (it == entries_.end()) {
        // Tried before building, so that a font that cannot be opened gives null and leaves no
        // empty layout behind.
        if (!font(fontPath, pixelSize)) return nullptr;
        Entry entry;
        entry.layout = build(fontPath, pixelSize, text, rich, wrapWidth, alignment);
        it = entries_.emplace(Key{fontPath, pixelSize, text, rich, wrapWidth, alignment}, std::move(entry)).first;
    }
    it->second.lastUsed = frame_;
    return &it->second.layout;
}

void TextCache::endFrame() {
    ++frame_;
    // Sweeping once in 60 frames means an idle entry goes 301 to 360 frames after its last use:
    // one used at frame 10 survives the sweep at 300 and goes at 360.
    if (frame_ % 60) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed + kIdleFrames < frame_) {
            release(it->second.layout);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(fits_, [&](const auto& fit) { return fit.second.lastUsed + kIdleFrames < frame_; });
    // A font may close while layouts made with it live on: a cached layout is found without asking
    // for its font, and its textures do not need it.
    std::erase_if(fonts_, [&](const auto& open) {
        if (open.second.lastUsed + kIdleFrames >= frame_) return false;
        TTF_CloseFont(open.second.font);
        return true;
    });
}

namespace {

// A label broken into lines: what the layout rasterises and what fitting measures.
struct Line {
    // These point into the block's `tokens`, which must not change once the lines are made.
    std::vector<const Token*> tokens;
    int width = 0;
    int height = 0;
};
struct Block {
    std::vector<Token> tokens;
    std::vector<Line> lines;
    int width = 0, height = 0;
};

// Word wrap; `fontFor` opens the font for a style at this size (null when it cannot). Each line
// takes as many words as fit; a centred label's lines are then made as even as they can be in as
// many lines, so that a last word does not stand alone under a full line.
template <class FontFor>
void wrapLines(Block& block, const std::string& text, bool rich, int pixelSize, int wrapWidth, int alignment,
               FontFor&& fontFor) {
    block.tokens = tokenize(text, rich, pixelSize);
    // Measured once, since the lines may be broken many times below. A word whose font cannot be
    // opened counts as 0 wide.
    std::vector<int> widths;
    widths.reserve(block.tokens.size());
    for (const Token& t : block.tokens) {
        int w = 0, h = 0;
        if (!t.lineBreak)
            if (TTF_Font* f = fontFor(t.style)) TTF_SizeUTF8(f, t.text.c_str(), &w, &h);
        widths.push_back(w);
    }
    auto breakAt = [&](int width) {
        std::vector<Line> lines(1);
        for (size_t i = 0; i < block.tokens.size(); ++i) {
            const Token& t = block.tokens[i];
            if (t.lineBreak) {
                lines.emplace_back();
                continue;
            }
            // A word wider than the limit gets a line to itself instead of leaving an empty one
            // before it. A width of 0 or less breaks only at line breaks.
            if (width > 0 && !lines.back().tokens.empty() && lines.back().width + widths[i] > width) lines.emplace_back();
            lines.back().tokens.push_back(&t);
            lines.back().width += widths[i];
        }
        return lines;
    };
    block.lines = breakAt(wrapWidth);
    if (alignment % 3 == 1 && wrapWidth > 0 && block.lines.size() > 1) {
        // The narrowest width that still needs no more lines: fewer lines never come from less room.
        const size_t count = block.lines.size();
        int low = 0, high = wrapWidth; // low needs more lines, high does not
        // Four words of 30 in a width of 100 first break as three and one. The search tries 50,
        // 75, 62, 56, 59 and 60, ends with `high` at 60, and gives two and two. `mid` is at least
        // 1, so the unlimited width 0 is not tried.
        while (high - low > 1) {
            int mid = (low + high) / 2;
            (breakAt(mid).size() > count ? low : high) = mid;
        }
        block.lines = breakAt(high);
    }
    // The plain font's line height is the least a line gets, so blank lines and empty text still
    // take up room.
    int baseSkip = 0;
    if (TTF_Font* f = fontFor(Style{})) baseSkip = TTF_FontLineSkip(f);
    block.width = 0;
    block.height = 0;
    for (Line& l : block.lines) {
        l.height = baseSkip;
        for (const Token* t : l.tokens)
            if (TTF_Font* f = fontFor(t->style)) l.height = std::max(l.height, TTF_FontLineSkip(f));
        block.width = std::max(block.width, l.width);
        block.height += l.height;
    }
    // The block spans the whole wrap width, so alignment works against that; it is wider only when
    // a single word is.
    if (wrapWidth > 0) block.width = std::max(block.width, wrapWidth);
}

} // namespace

TTF_Font* TextCache::styled(const std::string& fontPath, int pixelSize, bool bold, bool italic, float sizeScale) {
    TTF_Font* f = font(fontPath, std::max(1, static_cast<int>(static_cast<float>(pixelSize) * sizeScale + 0.5f)));
    // Bold, italic and plain text of one size share one open font, so the style is set on each
    // request. Measure or draw with it before asking for another style.
    if (f) TTF_SetFontStyle(f, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    return f;
}

std::pair<int, int> TextCache::measure(const std::string& fontPath, int pixelSize, const std::string& text, bool rich,
                                       int wrapWidth, int alignment) {
    Block block;
    wrapLines(block, text, rich, pixelSize, wrapWidth, alignment,
              [&](const Style& s) { return styled(fontPath, pixelSize, s.bold, s.italic, s.sizeScale); });
    return {block.width, block.height};
}

const TextLayout* TextCache::fitted(const std::string& fontPath, int smallestSize, int wantedSize, const std::string& text,
                                    bool rich, int wrapWidth, int alignment, int roomHeight) {
    smallestSize = std::clamp(smallestSize, 1, 512);
    wantedSize = std::clamp(wantedSize, smallestSize, 512);
    if (wantedSize == smallestSize) return layout(fontPath, smallestSize, text, rich, wrapWidth, alignment);
    KeyView view{fontPath, wantedSize, text, rich, wrapWidth, alignment, smallestSize, roomHeight};
    auto it = fits_.find(view);
    if (it == fits_.end()) {
        if (!font(fontPath, smallestSize)) return nullptr;
        // The measured width is at least `wrapWidth`, so with wrapping on, the width test fails
        // only for a word too wide to break.
        auto fits = [&](int size) {
            auto [w, h] = measure(fontPath, size, text, rich, wrapWidth, alignment);
            return w <= std::max(wrapWidth, 1) && h <= roomHeight;
        };
        int size = wantedSize;
        if (!fits(size)) {
            // A larger size never fits where a smaller does not, so the search needs no more than
            // the sizes it halves down to; when even the smallest does not fit, it is taken.
            int low = smallestSize, high = wantedSize; // low fits or is the smallest, high does not
            // From 10 to 40, where 17 is the largest that fits, the sizes tried are 25, 17, 21, 19
            // and 18, leaving `low` at 17.
            while (high - low > 1) {
                int mid = (low + high) / 2;
                (fits(mid) ? low : high) = mid;
            }
            size = low;
        }
        it = fits_.emplace(Key{fontPath, wantedSize, text, rich, wrapWidth, alignment, smallestSize, roomHeight},
                           Fit{size, 0})
                 .first;
    }
    it->second.lastUsed = frame_;
    // Stored under its final size alone, so a plain request for that size shares the same
    // textures.
    return layout(fontPath, it->second.size, text, rich, wrapWidth, alignment);
}

TextLayout TextCache::build(const std::string& fontPath, int pixelSize, const std::string& text, bool rich,
                            int wrapWidth, int alignment) {
    TextLayout out;
    auto fontFor = [&](const Style& s) { return styled(fontPath, pixelSize, s.bold, s.italic, s.sizeScale); };
    Block block;
    wrapLines(block, text, rich, pixelSize, wrapWidth, alignment, fontFor);
    int column = alignment % 3; // 0 left, 1 centre, 2 right

    int y = 0;
    for (Line& l : block.lines) {
        // A line of 120 in a block of 200 starts at 40 when centred and at 80 when right-aligned.
        int x = column == 0 ? 0 : column == 1 ? (block.width - l.width) / 2 : block.width - l.width;
        // Neighbouring words of one style become one run (one texture).
        size_t i = 0;
        while (i < l.tokens.size()) {
            const Style& style = l.tokens[i]->style;
            std::string run;
            size_t j = i;
            while (j < l.tokens.size() && l.tokens[j]->style == style) run += l.tokens[j++]->text;
            i = j;
            TTF_Font* f = fontFor(style);
            if (!f || run.empty()) continue;
            // Drawn in white, so the texture carries only the glyphs' coverage and the colour
            // travels beside it in the run.
            SDL_Surface* surface = TTF_RenderUTF8_Blended(f, run.c_str(), SDL_Color{255, 255, 255, 255});
            if (!surface) continue;
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(surface);
            if (!rgba) continue;
            TextRun r;
            // SDL may pad its rows, so the row length is passed in pixels, from the pitch, apart
            // from the width. The run then owns the texture until release.
            r.texture = uploadTexture(rgba->pixels, rgba->w, rgba->h, rgba->pitch / 4);
            r.x = x;
            // Runs sit on the bottom of their line: one 20 high in a line of 36 starts 16 lower.
            r.y = y + (l.height - rgba->h);
            r.width = rgba->w;
            r.height = rgba->h;
            r.color = style.color;
            r.tinted = style.tinted;
            x += rgba->w;
            SDL_FreeSurface(rgba);
            out.runs.push_back(r);
        }
        y += l.height;
    }
    out.width = block.width;
    out.height = y;
    return out;
}

} // namespace engine
