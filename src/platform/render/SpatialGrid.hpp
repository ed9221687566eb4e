#pragma once
// A uniform grid of square cells over the world for things that stay where they are. An
// item sits in every cell its rectangle touches; a query reports, once each, every item
// whose rectangle may meet the query's (all those that do, and some near misses in the
// same cells). The grid grows to fit what is put in it. It refuses an item that is not
// finite, that would cover too many cells, or that would grow the grid past its size
// limit, or whose rectangle is inverted: the caller keeps such items aside and looks at
// them itself.
#include "platform/render/WorldRect.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace lb {

// The cells an item occupies (inclusive ranges), kept by its owner to take it out again.
struct GridCells {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

template <class T> class SpatialGrid {
public:
    explicit SpatialGrid(float cellSize, int maxCells = 1 << 16, int maxCellsPerItem = 256)
        : size_(cellSize), maxCells_(maxCells), maxPerItem_(maxCellsPerItem) {}

    float cellSize() const { return size_; }
    std::size_t count() const { return count_; }

    // Puts the item in; false (and nothing changed) when the grid refuses it.
    bool Insert(T* item, const WorldRect& r, GridCells& out) {
        // An inverted rectangle can still pass the overlap test in odd ways: refused, the
        // caller looks at it every time.
        if (!(r.minX <= r.maxX) || !(r.minY <= r.maxY)) return false;
        GridCells c;
        if (!CellOf(r.minX, c.x0) || !CellOf(r.minY, c.y0) || !CellOf(r.maxX, c.x1) || !CellOf(r.maxY, c.y1))
            return false;
        if (static_cast<long long>(c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1) > maxPerItem_) return false;
        if (!Fit(c)) return false;
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x) At(x, y).push_back({item, c.x0, c.y0});
        ++count_;
        out = c;
        return true;
    }

    // Takes out an item put in with these cells.
    void Remove(T* item, const GridCells& c) {
        bool found = false;
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x) {
                if (x < ox_ || y < oy_ || x >= ox_ + w_ || y >= oy_ + h_) continue;
                std::vector<Entry>& cell = At(x, y);
                for (std::size_t i = 0; i < cell.size(); ++i)
                    if (cell[i].item == item) {
                        cell[i] = cell.back();
                        cell.pop_back();
                        found = true;
                        break;
                    }
            }
        if (found) --count_;
    }

    // Calls f(T*) for each item in the cells the rectangle touches, once each.
    template <class F> void Query(const WorldRect& r, F&& f) const {
        if (w_ == 0 || !(r.minX <= r.maxX) || !(r.minY <= r.maxY)) return;
        // Wholly beside the grid: nothing there.
        if (std::floor(r.maxX / size_) < static_cast<float>(ox_) || std::floor(r.minX / size_) >= static_cast<float>(ox_ + w_) ||
            std::floor(r.maxY / size_) < static_cast<float>(oy_) || std::floor(r.minY / size_) >= static_cast<float>(oy_ + h_))
            return;
        const int qx0 = Clamped(r.minX, ox_, w_), qx1 = Clamped(r.maxX, ox_, w_);
        const int qy0 = Clamped(r.minY, oy_, h_), qy1 = Clamped(r.maxY, oy_, h_);
        for (int y = qy0; y <= qy1; ++y)
            for (int x = qx0; x <= qx1; ++x)
                for (const Entry& e : cells_[Index(x, y)])
                    // An item spanning several cells is reported from the first of them
                    // that the query reaches.
                    if (std::max(e.x0, qx0) == x && std::max(e.y0, qy0) == y) f(e.item);
    }

private:
    struct Entry {
        T* item;
        int x0, y0; // the item's first cell
    };
    // Beyond this a float no longer holds every whole cell number.
    static constexpr float kLimit = 1 << 24;

    bool CellOf(float v, int& out) const {
        const float c = std::floor(v / size_);
        if (!(c >= -kLimit && c <= kLimit)) return false; // NaN and far out
        out = static_cast<int>(c);
        return true;
    }
    // The cell of v, clamped into [o, o + n).
    int Clamped(float v, int o, int n) const {
        const float c = std::floor(v / size_);
        if (!(c > static_cast<float>(o))) return o; // NaN too
        if (c >= static_cast<float>(o + n - 1)) return o + n - 1;
        return static_cast<int>(c);
    }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y - oy_) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x - ox_);
    }
    std::vector<Entry>& At(int x, int y) { return cells_[Index(x, y)]; }

    // Grows the grid to hold the cells; false when it would pass the size limit.
    bool Fit(const GridCells& c) {
        if (w_ > 0 && c.x0 >= ox_ && c.y0 >= oy_ && c.x1 < ox_ + w_ && c.y1 < oy_ + h_) return true;
        long long nx0 = c.x0, ny0 = c.y0, nx1 = c.x1, ny1 = c.y1;
        if (w_ > 0) {
            // Grow by at least half again on each side that grows, so a level put in piece
            // by piece re-lays the grid only a few times.
            const long long gx = std::max(1, w_ / 2), gy = std::max(1, h_ / 2);
            if (nx0 < ox_) nx0 = std::min<long long>(nx0, ox_ - gx);
            else nx0 = ox_;
            if (ny0 < oy_) ny0 = std::min<long long>(ny0, oy_ - gy);
            else ny0 = oy_;
            if (nx1 >= ox_ + w_) nx1 = std::max<long long>(nx1, ox_ + w_ - 1 + gx);
            else nx1 = ox_ + w_ - 1;
            if (ny1 >= oy_ + h_) ny1 = std::max<long long>(ny1, oy_ + h_ - 1 + gy);
            else ny1 = oy_ + h_ - 1;
        }
        auto area = [](long long x0, long long y0, long long x1, long long y1) { return (x1 - x0 + 1) * (y1 - y0 + 1); };
        if (area(nx0, ny0, nx1, ny1) > maxCells_) {
            // Without the slack, when that is what passes the limit.
            nx0 = std::min<long long>(c.x0, w_ > 0 ? ox_ : c.x0);
            ny0 = std::min<long long>(c.y0, w_ > 0 ? oy_ : c.y0);
            nx1 = std::max<long long>(c.x1, w_ > 0 ? ox_ + w_ - 1 : c.x1);
            ny1 = std::max<long long>(c.y1, w_ > 0 ? oy_ + h_ - 1 : c.y1);
            if (area(nx0, ny0, nx1, ny1) > maxCells_) return false;
        }
        const int w = static_cast<int>(nx1 - nx0 + 1), h = static_cast<int>(ny1 - ny0 + 1);
        std::vector<std::vector<Entry>> cells(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                cells[static_cast<std::size_t>(oy_ + y - ny0) * static_cast<std::size_t>(w) +
                      static_cast<std::size_t>(ox_ + x - nx0)] =
                    std::move(cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)]);
        cells_ = std::move(cells);
        ox_ = static_cast<int>(nx0);
        oy_ = static_cast<int>(ny0);
        w_ = w;
        h_ = h;
        return true;
    }

    float size_;
    long long maxCells_;
    long long maxPerItem_;
    std::vector<std::vector<Entry>> cells_;
    int ox_ = 0, oy_ = 0, w_ = 0, h_ = 0;
    std::size_t count_ = 0;
};

} // namespace lb
