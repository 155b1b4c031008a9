// Draws the game's HUD and menu pictures into assets/sprites/ as small PNG files.
// Build and run from the repository root:
//   g++ -std=c++20 -O2 -Wall -Wextra -Werror tools/make_sprites.cpp -o /tmp/make_sprites
//       $(pkg-config --cflags --libs sdl2 SDL2_ttf stb) && /tmp/make_sprites assets/sprites
// The pictures are plain shapes and DejaVu lettering; every state also differs by shape or text.
#include <SDL.h>
#include <SDL_ttf.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 1, and the colour is not multiplied by its alpha. blend() and save() both
// rely on that.
struct Rgba {
    float r, g, b, a;
};

constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kInk{0.12f, 0.13f, 0.16f, 1};

// A picture drawn by coverage: each shape is an inside test sampled 4×4 times per pixel.
class Picture {
public:
    // Starts fully transparent, so whatever no shape covers stays see-through in the PNG.
    Picture(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h), Rgba{0, 0, 0, 0}) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // Coordinates are continuous, with y growing downwards: pixel (3, 5) covers x from 3 to 4 and
    // y from 5 to 6. Later fills go over earlier ones, so the order of calls is the stacking
    // order. The whole picture is tested for each shape, which for 128×128 means 262,144 calls of
    // `inside`.
    void fill(const std::function<bool(float, float)>& inside, Rgba c) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                int hits = 0;
                // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on each axis. An
                // edge that takes in 8 of the 16 gives a coverage of 0.5, which smooths it.
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4,
                                   static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4))
                            ++hits;
                if (hits) blend(x, y, c, static_cast<float>(hits) / 16);
            }
    }
    // Draws the colour over what is there. White at coverage 0.5 over opaque black gives a = 0.5,
    // out = 1 and grey 0.5; over an empty pixel it stays pure white with alpha 0.5. There is no
    // bounds check, so callers must keep x and y inside the picture.
    void blend(int x, int y, Rgba c, float coverage) {
        Rgba& d = px_[static_cast<size_t>(y * w_ + x)];
        float a = c.a * coverage;
        float out = a + d.a * (1 - a);
        // Two fully transparent colours have no mixed colour, and the divisions below would be by
        // zero.
        if (out <= 0) return;
        d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
        d.a = out;
    }
    bool save(const std::string& path) const {
        std::vector<unsigned char> bytes(px_.size() * 4);
        for (size_t i = 0; i < px_.size(); ++i) {
            const Rgba& p = px_[i];
            // Clamped before the cast, because a value beyond 255 would not fit the byte. Rounding
            // takes 0.5 × 255 = 127.5 to 128, where a plain cast would give 127.
            bytes[i * 4 + 0] = static_cast<unsigned char>(std::lround(std::clamp(p.r, 0.f, 1.f) * 255));
            bytes[i * 4 + 1] = static_cast<unsigned char>(std::lround(std::clamp(p.g, 0.f, 1.f) * 255));
            bytes[i * 4 + 2] = static_cast<unsigned char>(std::lround(std::clamp(p.b, 0.f, 1.f) * 255));
            bytes[i * 4 + 3] = static_cast<unsigned char>(std::lround(std::clamp(p.a, 0.f, 1.f) * 255));
        }
        // Four channels with no padding, so a row takes w_ * 4 bytes. stb returns 0 on failure,
        // which becomes false here.
        return stbi_write_png(path.c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
    }

private:
    int w_, h_;
    // Row by row from the top: pixel (x, y) is at y * w_ + x.
    std::vector<Rgba> px_;
};

// Compares squared distances, which saves a square root per sample. Like the other shapes it
// captures by value, so the returned test outlives the arguments.
auto circle(float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
auto ring(float cx, float cy, float r0, float r1) {
    return [=](float x, float y) {
        float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d >= r0 * r0 && d <= r1 * r1;
    };
}
// qx and qy measure how far a point lies into a corner zone and are 0 elsewhere. For a box from
// (0, 0) to (100, 50) with r = 10, the point (3, 3) gives 49 + 49 = 98, within 100, so it is
// inside; (2, 2) gives 128 and is cut off. With r = 0 it is a plain rectangle.
auto roundRect(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        float qx = std::max({x0 + r - x, 0.f, x - (x1 - r)});
        float qy = std::max({y0 + r - y, 0.f, y - (y1 - r)});
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 && qx * qx + qy * qy <= r * r;
    };
}
// Counts the edges crossed by a ray to the right: an odd number means inside. The direction in
// which the points are listed doesn't matter, and the last point joins the first by itself.
auto polygon(std::vector<std::pair<float, float>> pts) {
    return [pts = std::move(pts)](float x, float y) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            auto [xi, yi] = pts[i];
            auto [xj, yj] = pts[j];
            // The first test is true only when the edge's ends lie on different sides of y. A
            // horizontal edge fails it, so yj - yi is never zero in the division.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
}
// A thick segment with round ends.
auto stroke(float ax, float ay, float bx, float by, float width) {
    return [=](float x, float y) {
        float dx = bx - ax, dy = by - ay;
        // Finds the nearest point of the segment, with t = 0 at one end and 1 at the other.
        // Clamping t is what rounds the ends. The two ends must differ, or the squared length in
        // the divisor is zero.
        float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
        float px = ax + t * dx - x, py = ay + t * dy - y;
        // `width` is the full thickness, so the limit is half of it, squared: a width of 8 reaches
        // 4 pixels to each side.
        return px * px + py * py <= width * width / 4;
    };
}

// Lettering in DejaVu Sans Bold, centred on (cx, cy).
void text(Picture& p, TTF_Font* font, const std::string& s, float cx, float cy, Rgba c) {
    // Rendered in white because only the alpha is read below; the colour comes from `c`.
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw) return;
    // On a little-endian machine this format lies in memory as R, G, B, A, which is why the alpha
    // is read at byte 3 of each pixel.
    SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!surf) return;
    // A surface 31 pixels wide centred on 64 starts at 64 - 15.5 = 48.5, rounded to 49.
    int ox = static_cast<int>(std::lround(cx - static_cast<float>(surf->w) / 2));
    int oy = static_cast<int>(std::lround(cy - static_cast<float>(surf->h) / 2));
    for (int y = 0; y < surf->h; ++y)
        for (int x = 0; x < surf->w; ++x) {
            int tx = ox + x, ty = oy + y;
            // Lettering that reaches past the edge is cropped here, since blend() would write
            // outside the pixels.
            if (tx < 0 || ty < 0 || tx >= p.width() || ty >= p.height()) continue;
            // Rows are stepped by pitch, as SDL may pad them beyond four bytes per pixel.
            const auto* row = static_cast<const unsigned char*>(surf->pixels) + y * surf->pitch;
            float a = static_cast<float>(row[x * 4 + 3]) / 255;
            if (a > 0) p.blend(tx, ty, c, a);
        }
    SDL_FreeSurface(surf);
}

// Opened at 84, 40 and 20 points in main, which also closes them; the drawing functions only
// borrow them.
struct Fonts {
    TTF_Font* big;
    TTF_Font* mid;
    TTF_Font* small;
};

// `number` must be from 1 to 6. It picks the entry number - 1 from the kinds, liveries and trims,
// so the three arrays have to stay in the same order.
Picture bus(int number, const Fonts& f) {
    // The garage's six buses (tools/make_buses.py) in their liveries, front to the right: a city
    // bus, a minibus, a school bus with its bonnet, a high-deck coach, a double-decker and an
    // electric bus with batteries on its roof.
    enum Kind { City, Mini, School, Coach, Double, Electric };
    const Kind kinds[] = {City, Mini, School, Coach, Double, Electric};
    const Rgba livery[] = {{0.89f, 0.34f, 0.17f, 1}, {0.95f, 0.96f, 0.97f, 1}, {0.96f, 0.75f, 0.0f, 1},
                           {0.12f, 0.31f, 0.61f, 1}, {0.78f, 0.13f, 0.16f, 1}, {0.15f, 0.65f, 0.37f, 1}};
    const Rgba trim[] = {{0.96f, 0.95f, 0.92f, 1}, {0.17f, 0.44f, 0.82f, 1}, kInk,
                         {0.79f, 0.81f, 0.84f, 1}, {0.95f, 0.91f, 0.85f, 1}, {0.93f, 0.95f, 0.94f, 1}};
    const Kind kind = kinds[number - 1];
    const Rgba body = livery[number - 1];
    const Rgba glass{0.72f, 0.88f, 0.98f, 1};
    Picture p(192, 112);
    // The body's bottom is fixed at 88, so a smaller top makes a taller bus: 80 pixels for the
    // double-decker and 58 for the minibus.
    float top = kind == Double ? 8 : kind == Coach ? 16 : kind == Mini ? 30 : 24;
    float left = kind == Mini ? 34 : kind == Coach ? 4 : 10;
    float right = kind == Mini ? 140 : kind == School ? 150 : kind == Coach ? 188 : 182;
    p.fill(roundRect(left, top, right, 88, kind == Coach ? 16 : 8), body);
    // Starts 10 pixels inside the body so that no gap shows behind the body's rounded corner.
    if (kind == Mini) p.fill(roundRect(right - 10, 54, 168, 88, 10), body);       // bonnet
    if (kind == School) p.fill(roundRect(right - 6, 52, 186, 88, 6), body);       // bonnet
    if (kind == Electric)
        for (float x : {40.f, 80.f, 120.f}) p.fill(roundRect(x, 14, x + 32, 26, 6), trim[number - 1]);
    int rows = kind == Double ? 2 : 1;
    int windows = kind == Mini ? 3 : kind == Coach ? 6 : 5;
    for (int r = 0; r < rows; ++r) {
        // Rows are 38 pixels apart. The double-decker's start at 8 + 8 = 16 and at 54.
        float wy = top + 8 + static_cast<float>(r) * 38;
        // The windows share the length left after 12 pixels at each end. The city bus has (182 -
        // 10 - 24) / 5 = 29.6 for each, of which 23.6 is glass and 6 the gap.
        float span = (right - left - 24) / static_cast<float>(windows);
        for (int i = 0; i < windows; ++i) {
            float wx = left + 12 + static_cast<float>(i) * span;
            p.fill(roundRect(wx, wy, wx + span - 6, wy + (kind == Coach ? 18 : 22), 3), glass);
        }
    }
    p.fill(stroke(left + 4, 74, right - 4, 74, 4), trim[number - 1]);
    if (kind == School) p.fill(stroke(left + 4, 64, right - 4, 64, 3), trim[number - 1]);
    // The two buses with a bonnet have the front wheel at 160, under it; the others have it 30
    // pixels from the rear wheel's mirror edge. The city bus gets wheels at 40 and 152.
    for (float wx : {left + 30, (kind == Mini || kind == School ? 160.f : right - 30)}) {
        p.fill(circle(wx, 90, 16), kInk);
        p.fill(circle(wx, 90, 7), Rgba{0.7f, 0.7f, 0.72f, 1});
    }
    float badge = (left + right) / 2;
    // The minibus has an almost white body, on which a white disc would not show, so its disc and
    // number swap colours.
    p.fill(circle(badge, 62, 13), kind == Mini ? kInk : kWhite);
    text(p, f.small, std::to_string(number), badge, 62, kind == Mini ? kWhite : kInk);
    return p;
}

Picture seatBelt(bool fastened, const Fonts& f) {
    Picture p(128, 128);
    Rgba back = fastened ? Rgba{0.18f, 0.62f, 0.28f, 1} : Rgba{0.80f, 0.20f, 0.16f, 1};
    p.fill(circle(64, 64, 62), back);
    p.fill(circle(64, 30, 12), kWhite);                  // head
    p.fill(roundRect(44, 46, 84, 96, 12), kWhite);       // body
    if (fastened) {
        p.fill(stroke(48, 48, 80, 92, 9), kInk);         // strap across the chest
    } else {
        // The ends lie roughly along the line of the fastened strap with its middle left out, so
        // the two states differ in shape as well as in colour and word.
        p.fill(stroke(48, 48, 58, 62, 9), kInk);         // loose strap ends
        p.fill(stroke(72, 80, 80, 92, 9), kInk);
    }
    text(p, f.small, fastened ? "ON" : "OFF", 64, 110, kWhite);
    return p;
}

Picture badge(int place, const Fonts& f) {
    Picture p(128, 128);
    Rgba metal = place == 1 ? Rgba{0.98f, 0.78f, 0.12f, 1} : Rgba{0.78f, 0.80f, 0.84f, 1};
    Rgba ribbon = place == 1 ? Rgba{0.85f, 0.15f, 0.15f, 1} : Rgba{0.15f, 0.35f, 0.80f, 1};
    // The ribbons come first so that the medal covers their lower ends.
    p.fill(polygon({{34, 0}, {58, 0}, {74, 50}, {50, 50}}), ribbon);
    p.fill(polygon({{70, 0}, {94, 0}, {78, 50}, {54, 50}}), ribbon);
    if (place == 1) {
        std::vector<std::pair<float, float>> star;
        // Sixteen points at alternating radii of 50 and 40 make an eight-pointed star. The quarter
        // turn subtracted from the angle puts point 0 at the top, (64, 30), as y grows downwards.
        for (int i = 0; i < 16; ++i) {
            float a = static_cast<float>(i) * 3.14159265f / 8 - 3.14159265f / 2;
            float r = i % 2 ? 40.f : 50.f;
            star.push_back({64 + r * std::cos(a), 80 + r * std::sin(a)});
        }
        p.fill(polygon(star), metal);
    } else {
        p.fill(circle(64, 80, 46), metal);
    }
    // The outer radius of 38 keeps the ring inside the star's inner radius of 40, so it lies
    // wholly on metal for both places.
    p.fill(ring(64, 80, 34, 38), Rgba{1, 1, 1, 0.7f});
    text(p, f.mid, place == 1 ? "1st" : "2nd", 64, 80, kInk);
    return p;
}

Picture countdown(const std::string& label, const Fonts& f) {
    Picture p(128, 128);
    // Only the exact label "GO" turns green. It also takes the smaller font, as two letters need
    // more width inside the ring than one digit.
    bool go = label == "GO";
    p.fill(circle(64, 64, 62), go ? Rgba{0.18f, 0.70f, 0.30f, 1} : Rgba{0.96f, 0.55f, 0.10f, 1});
    p.fill(ring(64, 64, 54, 58), kWhite);
    text(p, go ? f.mid : f.big, label, 64, 64, kWhite);
    return p;
}

Picture arrow(bool right) {
    Picture p(128, 128);
    // Mirrors x about the middle for the left arrow, so the tip at 118 moves to 10. That reverses
    // the order of the points, which polygon() accepts.
    auto flip = [right](float x) { return right ? x : 128 - x; };
    std::vector<std::pair<float, float>> outline{{flip(12), 44}, {flip(64), 44}, {flip(64), 14}, {flip(118), 64},
                                                 {flip(64), 114}, {flip(64), 84}, {flip(12), 84}};
    p.fill(polygon(outline), kInk);
    // The same arrow drawn smaller on top, leaving an ink border that keeps the white readable on
    // light backgrounds.
    std::vector<std::pair<float, float>> inner{{flip(20), 52}, {flip(72), 52}, {flip(72), 32}, {flip(106), 64},
                                               {flip(72), 96}, {flip(72), 76}, {flip(20), 76}};
    p.fill(polygon(inner), kWhite);
    return p;
}

Picture pedal(bool accelerator) {
    // The accelerator is tall and narrow, the brake wide and low.
    Picture p(128, 128);
    // The accelerator comes out 52×116 pixels and the brake 100×72.
    float x0 = accelerator ? 38 : 14, x1 = accelerator ? 90 : 114, y0 = accelerator ? 6 : 34, y1 = accelerator ? 122 : 106;
    p.fill(roundRect(x0, y0, x1, y1, 12), kInk);
    p.fill(roundRect(x0 + 5, y0 + 5, x1 - 5, y1 - 5, 9), Rgba{0.55f, 0.57f, 0.60f, 1});
    if (accelerator) {
        // Bars run across the tall pedal, at y = 22, 36 and so on to 106, seven in all. The
        // brake's run upright, six from x = 30 to 100, so the grips differ too.
        for (float y = y0 + 16; y < y1 - 10; y += 14) p.fill(stroke(x0 + 12, y, x1 - 12, y, 5), kInk);
    } else {
        for (float x = x0 + 16; x < x1 - 10; x += 14) p.fill(stroke(x, y0 + 14, x, y1 - 14, 5), kInk);
    }
    return p;
}

Picture horn() {
    Picture p(128, 128);
    p.fill(polygon({{14, 52}, {40, 52}, {86, 20}, {86, 108}, {40, 76}, {14, 76}}), kWhite);
    for (float r : {22.f, 36.f}) {
        // Two arcs around the bell's mouth, each 7 pixels thick. The x limit keeps them off the
        // horn, and the y limit trims their ends: the one of radius 22 reaches 16.5 above and
        // below the middle. The larger one ends at 86 + 39.5 = 125.5, just inside the picture.
        p.fill([=](float x, float y) {
            float d = std::hypot(x - 86, y - 64);
            return x > 92 && std::fabs(d - r) < 3.5f && std::fabs(y - 64) < r * 0.75f;
        }, kWhite);
    }
    return p;
}

Picture headlight() {
    Picture p(128, 128);
    // Half a disc for the lamp; the bar drawn next covers its flat edge at x = 64.
    p.fill([](float x, float y) { return x <= 64 && std::hypot(x - 64, y - 64) <= 40; }, kWhite);
    p.fill(roundRect(58, 24, 70, 104, 4), kWhite);
    for (int i = 0; i < 4; ++i) {
        // Four beams start at y = 36, 55, 74 and 93, each falling 6 pixels towards its far end.
        float y = 36 + static_cast<float>(i) * 19;
        p.fill(stroke(82, y, 118, y + 6, 7), kWhite);
    }
    return p;
}

Picture pause() {
    Picture p(128, 128);
    // The disc lets a little of the game show through, while the bars over it are fully opaque.
    p.fill(circle(64, 64, 62), Rgba{0.12f, 0.13f, 0.16f, 0.85f});
    p.fill(roundRect(40, 34, 56, 94, 4), kWhite);
    p.fill(roundRect(72, 34, 88, 94, 4), kWhite);
    return p;
}

Picture coin() {
    Picture p(96, 96);
    // The darker disc shows as a rim 6 pixels wide around the lighter one. The ring and star share
    // one shade between the two.
    p.fill(circle(48, 48, 46), Rgba{0.80f, 0.58f, 0.05f, 1});
    p.fill(circle(48, 48, 40), Rgba{1.0f, 0.82f, 0.12f, 1});
    p.fill(ring(48, 48, 30, 34), Rgba{0.86f, 0.64f, 0.06f, 1});
    p.fill(polygon({{48, 26}, {54, 42}, {70, 42}, {57, 52}, {62, 68}, {48, 58}, {34, 68}, {39, 52}, {26, 42}, {42, 42}}),
           Rgba{0.86f, 0.64f, 0.06f, 1});
    return p;
}

// Cards of the cross-promotion: pages of the game's own site, each a scene and a caption.
Picture promoCard(int card, const Fonts& f) {
    Picture p(384, 192);
    // Indexed by `card`, from 0 to 2, as is the caption array below; the branches further down
    // follow the same order.
    const Rgba sky[] = {{0.10f, 0.14f, 0.32f, 1}, {0.98f, 0.62f, 0.20f, 1}, {0.32f, 0.66f, 0.92f, 1}};
    p.fill(roundRect(0, 0, 384, 192, 18), sky[card]);
    p.fill([](float, float y) { return y > 132; }, Rgba{0.22f, 0.23f, 0.26f, 1});       // road
    for (float x = 12; x < 384; x += 48) p.fill(roundRect(x, 150, x + 26, 156, 2), kWhite);  // lane marks
    if (card == 0) {  // night routes: a moon and lit windows
        p.fill(circle(320, 46, 24), Rgba{0.98f, 0.95f, 0.80f, 1});
        // The crescent is made by painting over part of the moon. It must use this card's own sky
        // colour, because fill() can add paint but not remove it.
        p.fill(circle(332, 40, 20), sky[0]);
        for (float x : {30.f, 90.f, 150.f}) {
            p.fill(roundRect(x, 70, x + 44, 132, 3), Rgba{0.16f, 0.18f, 0.26f, 1});
            p.fill(roundRect(x + 10, 82, x + 20, 94, 1), Rgba{1.0f, 0.85f, 0.35f, 1});
            p.fill(roundRect(x + 26, 104, x + 36, 116, 1), Rgba{1.0f, 0.85f, 0.35f, 1});
        }
    } else if (card == 1) {  // race day: a chequered flag
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 6; ++col) {
                float x = 250 + static_cast<float>(col) * 16, y = 30 + static_cast<float>(row) * 16;
                // A radius of 0 gives square corners, so the cells meet without gaps. The sum of
                // row and column alternates the colours both ways.
                p.fill(roundRect(x, y, x + 16, y + 16, 0), (row + col) % 2 ? kInk : kWhite);
            }
        p.fill(roundRect(244, 30, 250, 132, 2), kInk);
    } else {  // city map: roads crossing in blocks
        p.fill(roundRect(240, 24, 360, 124, 8), Rgba{0.86f, 0.90f, 0.84f, 1});
        p.fill(stroke(240, 74, 360, 74, 8), Rgba{0.95f, 0.76f, 0.20f, 1});
        p.fill(stroke(300, 24, 300, 124, 8), Rgba{0.95f, 0.76f, 0.20f, 1});
        p.fill(circle(300, 74, 9), Rgba{0.85f, 0.20f, 0.18f, 1});
    }
    // a small bus on the road
    p.fill(roundRect(40, 112, 150, 148, 8), Rgba{0.86f, 0.16f, 0.14f, 1});
    for (float x = 50; x < 140; x += 22) p.fill(roundRect(x, 118, x + 16, 130, 2), Rgba{0.72f, 0.88f, 0.98f, 1});
    p.fill(circle(64, 150, 9), kInk);
    p.fill(circle(126, 150, 9), kInk);
    const char* caption[] = {"BY NIGHT", "RACE DAY", "CITY MAP"};
    text(p, f.mid, caption[card], 120, 34, kWhite);
    return p;
}

// The daily bonus: a wrapped present.
Picture gift() {
    Picture p(128, 128);
    p.fill(roundRect(18, 52, 110, 118, 6), Rgba{0.85f, 0.20f, 0.22f, 1});
    p.fill(roundRect(12, 38, 116, 58, 5), Rgba{0.92f, 0.28f, 0.28f, 1});
    p.fill(roundRect(56, 38, 72, 118, 0), Rgba{0.98f, 0.82f, 0.16f, 1});
    // The loops reach down to 28 + 14 = 42, past the lid's top at 38, so the bow joins the
    // present.
    p.fill(ring(48, 28, 8, 14), Rgba{0.98f, 0.82f, 0.16f, 1});
    p.fill(ring(80, 28, 8, 14), Rgba{0.98f, 0.82f, 0.16f, 1});
    return p;
}

// The highlight a shine preset slides across a button: a soft slanted band.
Picture shine() {
    Picture p(64, 128);
    for (int i = 0; i < 3; ++i) {
        // Bands 10, 18 and 26 pixels wide lie on one centre line. Their alphas build up from 0.22
        // at the rim to 0.39 and then about 0.53 in the middle, which makes the edge soft. The
        // shift of 16 pixels each way gives the slant.
        float w = 10 + static_cast<float>(i) * 8;
        p.fill(polygon({{32 - w / 2 + 16, 0}, {32 + w / 2 + 16, 0}, {32 + w / 2 - 16, 128}, {32 - w / 2 - 16, 128}}),
               Rgba{1, 1, 1, 0.22f});
    }
    return p;
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage; 1 means that a font or a picture failed.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sprites OUTPUT_FOLDER\n");
        return 2;
    }
    // The folder must exist already, since writing a PNG opens the file but makes no folders.
    std::string out = argv[1];
    const char* fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "make_sprites: %s\n", TTF_GetError());
        return 1;
    }
    // Needs TTF_Init first. A font that can't be opened comes back null, and the check below stops
    // before anything is drawn.
    Fonts f{TTF_OpenFont(fontPath, 84), TTF_OpenFont(fontPath, 40), TTF_OpenFont(fontPath, 20)};
    if (!f.big || !f.mid || !f.small) {
        std::fprintf(stderr, "make_sprites: cannot open %s: %s\n", fontPath, TTF_GetError());
        return 1;
    }
    // Each picture is kept with its file name, without folder or extension. All 27 are drawn
    // before the first is written.
    std::vector<std::pair<std::string, Picture>> all;
    for (int i = 1; i <= 6; ++i) all.emplace_back("bus_" + std::to_string(i), bus(i, f));
    all.emplace_back("seatbelt_on", seatBelt(true, f));
    all.emplace_back("seatbelt_off", seatBelt(false, f));
    all.emplace_back("badge_first", badge(1, f));
    all.emplace_back("badge_second", badge(2, f));
    for (const char* c : {"3", "2", "1"}) all.emplace_back(std::string("countdown_") + c, countdown(c, f));
    all.emplace_back("countdown_go", countdown("GO", f));
    all.emplace_back("arrow_left", arrow(false));
    all.emplace_back("arrow_right", arrow(true));
    all.emplace_back("pedal_accelerator", pedal(true));
    all.emplace_back("pedal_brake", pedal(false));
    all.emplace_back("horn", horn());
    all.emplace_back("headlight", headlight());
    all.emplace_back("pause", pause());
    all.emplace_back("coin", coin());
    // File names count from 1 and cards from 0, so promo_1 is card 0.
    for (int i = 0; i < 3; ++i) all.emplace_back("promo_" + std::to_string(i + 1), promoCard(i, f));
    all.emplace_back("gift", gift());
    all.emplace_back("shine", shine());
    int failed = 0;
    for (auto& [name, picture] : all) {
        std::string path = out + "/" + name + ".png";
        if (!picture.save(path)) {
            std::fprintf(stderr, "make_sprites: cannot write %s\n", path.c_str());
            // A failed write doesn't stop the loop: the other pictures are still saved, each
            // failure is named, and the exit code becomes 1.
            ++failed;
        }
    }
    // Fonts have to be closed while the library is still running, so TTF_Quit comes last.
    TTF_CloseFont(f.big);
    TTF_CloseFont(f.mid);
    TTF_CloseFont(f.small);
    TTF_Quit();
    return failed ? 1 : 0;
}
