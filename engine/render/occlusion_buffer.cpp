#include "engine/render/occlusion_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kFar = std::numeric_limits<float>::max();

// The convex hull of `points`, anticlockwise (Andrew's monotone chain); `hull` is scratch space.
int convexHull(std::array<Vec2, 8>& points, std::array<Vec2, 9>& hull) {
    std::sort(points.begin(), points.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    int k = 0;
    for (int i = 0; i < 8; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    for (int i = 6, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    return k - 1; // the last point repeats the first
}

} // namespace

void OcclusionBuffer::begin(const Mat4& viewProjection) {
    viewProjection_ = viewProjection;
    std::fill(depth_.begin(), depth_.end(), kFar);
    empty_ = true;
}

void OcclusionBuffer::addBox(const std::array<Vec3, 8>& corners) {
    std::array<Vec2, 8> screen;
    float farthest = 0;
    for (size_t i = 0; i < 8; ++i) {
        Vec4 clip = viewProjection_ * Vec4(corners[i], 1);
        if (clip.w < kNear) return;
        farthest = std::max(farthest, clip.w);
        // picture cells, x right and y up, each cell one unit
        screen[i] = {(clip.x / clip.w * 0.5f + 0.5f) * kWidth, (clip.y / clip.w * 0.5f + 0.5f) * kHeight};
    }
    std::array<Vec2, 9> hull;
    int n = convexHull(screen, hull);
    if (n < 3) return;
    Vec2 lo = hull[0], hi = hull[0];
    for (int i = 1; i < n; ++i) {
        lo = glm::min(lo, hull[i]);
        hi = glm::max(hi, hull[i]);
    }
    int x0 = std::max(0, static_cast<int>(std::ceil(lo.x))), x1 = std::min(kWidth, static_cast<int>(std::floor(hi.x)));
    int y0 = std::max(0, static_cast<int>(std::ceil(lo.y))), y1 = std::min(kHeight, static_cast<int>(std::floor(hi.y)));
    if (x0 >= x1 || y0 >= y1) return;
    // Each edge as a·p + c >= 0 inside; a cell is covered when its worst corner is inside every edge.
    struct Edge {
        float a, b, c;
    };
    std::array<Edge, 8> edges;
    for (int i = 0; i < n; ++i) {
        Vec2 p = hull[i], q = hull[i + 1];
        float a = -(q.y - p.y), b = q.x - p.x;
        // measured at the cell's centre, less the reach of its farthest corner
        edges[i] = {a, b, -(a * p.x + b * p.y) - 0.5f * (std::abs(a) + std::abs(b))};
    }
    empty_ = false;
    for (int y = y0; y < y1; ++y) {
        float cy = static_cast<float>(y) + 0.5f;
        for (int x = x0; x < x1; ++x) {
            float cx = static_cast<float>(x) + 0.5f;
            bool inside = true;
            for (int i = 0; i < n && inside; ++i) inside = edges[i].a * cx + edges[i].b * cy + edges[i].c >= 0;
            if (!inside) continue;
            float& d = depth_[static_cast<size_t>(y * kWidth + x)];
            d = std::min(d, farthest);
        }
    }
}

bool OcclusionBuffer::hidden(const Vec3& lo, const Vec3& hi) const {
    if (empty_) return false;
    Vec2 min(kFar), max(-kFar);
    float nearest = kFar;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        Vec4 clip = viewProjection_ * Vec4(corner, 1);
        if (clip.w < kNear) return false;
        nearest = std::min(nearest, clip.w);
        Vec2 p{(clip.x / clip.w * 0.5f + 0.5f) * kWidth, (clip.y / clip.w * 0.5f + 0.5f) * kHeight};
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // Every cell the region's outline touches; what lies off the picture is not seen anyway.
    int x0 = std::max(0, static_cast<int>(std::floor(min.x))), x1 = std::min(kWidth - 1, static_cast<int>(std::floor(max.x)));
    int y0 = std::max(0, static_cast<int>(std::floor(min.y))), y1 = std::min(kHeight - 1, static_cast<int>(std::floor(max.y)));
    if (x0 > x1 || y0 > y1) return false;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (depth_[static_cast<size_t>(y * kWidth + x)] >= nearest) return false;
    return true;
}

} // namespace engine
