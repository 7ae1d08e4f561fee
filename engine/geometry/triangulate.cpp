#include "engine/geometry/triangulate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

// One corner of the ring being clipped. Bridges duplicate their two end points, so several
// nodes may share a position (and an index).
struct Node {
    double x = 0.0;
    double y = 0.0;
    int index = 0;  // into Polygon::points()
    int prev = -1;
    int next = -1;
};

class EarClipper {
public:
    explicit EarClipper(const Polygon& polygon) : polygon_(polygon) {}

    Triangulation Run();

private:
    // Links the ring's points into a circular list; -1 when fewer than three distinct points.
    int LinkRing(int ring);
    // The list's node farthest right (lowest of those on a tie).
    int Rightmost(int start) const;
    // Joins the hole whose rightmost node is `hole` to the ring that holds `outer`.
    void JoinHole(int hole, int outer);
    int FindBridge(int hole, int outer) const;
    void Clip(int start);

    double Cross(int a, int b, int c) const {
        const Node& p = nodes_[a];
        const Node& q = nodes_[b];
        const Node& r = nodes_[c];
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    }
    double CrossAt(int a, int b, double x, double y) const {
        const Node& p = nodes_[a];
        const Node& q = nodes_[b];
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    }
    bool SamePlace(int a, int b) const { return nodes_[a].x == nodes_[b].x && nodes_[a].y == nodes_[b].y; }
    // A corner that turns by (almost) nothing: collinear with its neighbours, or a repeat.
    bool Flat(int b) const;
    bool IsEar(int b) const;
    // Whether the segment from node n towards (x, y) starts inside the polygon at n.
    bool LocallyInside(int n, double x, double y) const;
    int Split(int a, int b);  // a copy of node a, for the far side of a bridge
    void Emit(int a, int b, int c) {
        result_.triangles.push_back(nodes_[a].index);
        result_.triangles.push_back(nodes_[b].index);
        result_.triangles.push_back(nodes_[c].index);
    }
    void Remove(int n) {
        nodes_[nodes_[n].prev].next = nodes_[n].next;
        nodes_[nodes_[n].next].prev = nodes_[n].prev;
    }

    const Polygon& polygon_;
    std::vector<Node> nodes_;
    Triangulation result_;
    double flatTolerance_ = 0.0;  // a cross product this small is a flat corner
};

Triangulation EarClipper::Run() {
    const auto& points = polygon_.points();
    if (polygon_.ringCount() == 0) {
        result_.status = TriangulationStatus::TooFewPoints;
        return result_;
    }
    glm::dvec2 low(std::numeric_limits<double>::max());
    glm::dvec2 high(std::numeric_limits<double>::lowest());
    for (const glm::vec2& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            result_.status = TriangulationStatus::NotFinite;
            return result_;
        }
        low = glm::min(low, glm::dvec2(p));
        high = glm::max(high, glm::dvec2(p));
    }
    const double extent = points.empty() ? 0.0 : std::max(high.x - low.x, high.y - low.y);
    flatTolerance_ = extent * extent * 1e-12;

    nodes_.reserve(points.size() + 2 * static_cast<std::size_t>(polygon_.holeCount()) + 8);
    const int hull = LinkRing(0);
    if (hull < 0) {
        result_.status = TriangulationStatus::TooFewPoints;
        return result_;
    }
    const std::vector<glm::vec2> hullPoints(points.begin(), points.begin() + polygon_.ringSize(0));
    if (std::fabs(SignedArea(hullPoints)) <= flatTolerance_) {
        result_.status = TriangulationStatus::ZeroArea;
        return result_;
    }

    std::vector<int> holes;
    for (int ring = 1; ring < polygon_.ringCount(); ++ring) {
        const int start = polygon_.ringStart(ring);
        const std::vector<glm::vec2> ringPoints(points.begin() + start,
                                                points.begin() + start + polygon_.ringSize(ring));
        const int hole = LinkRing(ring);
        if (hole < 0 || std::fabs(SignedArea(ringPoints)) <= flatTolerance_) {
            ++result_.skippedHoles;
            continue;
        }
        holes.push_back(Rightmost(hole));
    }
    // From the rightmost hole leftwards: a bridge then never has to pass a hole not yet joined.
    std::stable_sort(holes.begin(), holes.end(), [this](int a, int b) { return nodes_[a].x > nodes_[b].x; });
    for (const int hole : holes) JoinHole(hole, hull);

    result_.triangles.reserve(3 * nodes_.size());
    Clip(hull);
    return result_;
}

int EarClipper::LinkRing(int ring) {
    const auto& points = polygon_.points();
    const int start = polygon_.ringStart(ring);
    const int size = polygon_.ringSize(ring);
    const int first = static_cast<int>(nodes_.size());
    for (int i = start; i < start + size; ++i) {
        const glm::vec2& p = points[static_cast<std::size_t>(i)];
        if (static_cast<int>(nodes_.size()) > first) {
            const Node& last = nodes_.back();
            if (last.x == p.x && last.y == p.y) continue;
        }
        nodes_.push_back({p.x, p.y, i, -1, -1});
    }
    while (static_cast<int>(nodes_.size()) - first > 1 &&
           SamePlace(static_cast<int>(nodes_.size()) - 1, first)) {
        nodes_.pop_back();
    }
    const int count = static_cast<int>(nodes_.size()) - first;
    if (count < 3) {
        nodes_.resize(static_cast<std::size_t>(first));
        return -1;
    }
    for (int k = 0; k < count; ++k) {
        nodes_[first + k].prev = first + (k + count - 1) % count;
        nodes_[first + k].next = first + (k + 1) % count;
    }
    return first;
}

int EarClipper::Rightmost(int start) const {
    int best = start;
    for (int n = nodes_[start].next; n != start; n = nodes_[n].next) {
        const Node& a = nodes_[n];
        const Node& b = nodes_[best];
        if (a.x > b.x || (a.x == b.x && a.y < b.y)) best = n;
    }
    return best;
}

bool EarClipper::LocallyInside(int n, double x, double y) const {
    const int a = nodes_[n].prev;
    const int b = nodes_[n].next;
    const bool leftOfIncoming = CrossAt(a, n, x, y) >= 0.0;
    const bool leftOfOutgoing = CrossAt(n, b, x, y) >= 0.0;
    if (Cross(a, n, b) >= 0.0) return leftOfIncoming && leftOfOutgoing;  // a convex corner
    return leftOfIncoming || leftOfOutgoing;                             // a reflex one
}

int EarClipper::FindBridge(int hole, int outer) const {
    const double hx = nodes_[hole].x;
    const double hy = nodes_[hole].y;
    // A hull point on the hole's own point: the hole touches the ring there.
    int n = outer;
    do {
        if (nodes_[n].x == hx && nodes_[n].y == hy &&
            LocallyInside(n, nodes_[nodes_[hole].next].x, nodes_[nodes_[hole].next].y)) {
            return n;
        }
        n = nodes_[n].next;
    } while (n != outer);

    // The nearest edge that a ray from the hole's point towards +x meets, and on it the end
    // farther right.
    double hitX = std::numeric_limits<double>::infinity();
    int candidate = -1;
    n = outer;
    do {
        const Node& p = nodes_[n];
        const Node& q = nodes_[p.next];
        if ((p.y <= hy && q.y >= hy) || (q.y <= hy && p.y >= hy)) {
            double x = 0.0;
            if (p.y == q.y) {
                x = std::max(std::min(p.x, q.x), hx);  // along the ray: where it first meets it
                if (x > std::max(p.x, q.x)) x = std::numeric_limits<double>::infinity();
            } else {
                x = p.x + (hy - p.y) * (q.x - p.x) / (q.y - p.y);
            }
            if (x >= hx && x < hitX) {
                hitX = x;
                if (x == p.x && hy == p.y) {
                    candidate = n;
                } else if (x == q.x && hy == q.y) {
                    candidate = p.next;
                } else {
                    candidate = p.x > q.x ? n : p.next;
                }
            }
        }
        n = nodes_[n].next;
    } while (n != outer);
    if (candidate < 0) return -1;

    // Ring points inside the triangle (hole point, hit, candidate) would block the view; the
    // reflex one at the smallest angle from the ray can be seen.
    const Node c = nodes_[candidate];
    if (hitX != c.x || hy != c.y) {
        // Signed areas against the triangle's three edges, in its own winding.
        const auto side = [](double ux, double uy, double vx, double vy, const Node& p) {
            return (vx - ux) * (p.y - uy) - (vy - uy) * (p.x - ux);
        };
        const double winding = (hitX - hx) * (c.y - hy);  // > 0: the corner lies above the ray
        double bestTan = std::numeric_limits<double>::infinity();
        double bestX = c.x;
        n = outer;
        do {
            const Node& p = nodes_[n];
            if (n != candidate && p.x > hx && Cross(p.prev, n, p.next) <= 0.0) {
                const double s1 = side(hx, hy, hitX, hy, p);
                const double s2 = side(hitX, hy, c.x, c.y, p);
                const double s3 = side(c.x, c.y, hx, hy, p);
                const bool inside = winding > 0.0 ? (s1 >= 0.0 && s2 >= 0.0 && s3 >= 0.0)
                                                  : (s1 <= 0.0 && s2 <= 0.0 && s3 <= 0.0);
                if (inside) {
                    const double tan = std::fabs(p.y - hy) / (p.x - hx);
                    if ((tan < bestTan || (tan == bestTan && p.x < bestX)) && LocallyInside(n, hx, hy)) {
                        bestTan = tan;
                        bestX = p.x;
                        candidate = n;
                    }
                }
            }
            n = nodes_[n].next;
        } while (n != outer);
    }
    // A corner that an earlier bridge doubled: take the copy whose side faces the hole.
    if (!LocallyInside(candidate, hx, hy)) {
        n = outer;
        do {
            if (n != candidate && SamePlace(n, candidate) && LocallyInside(n, hx, hy)) return n;
            n = nodes_[n].next;
        } while (n != outer);
    }
    return candidate;
}

int EarClipper::Split(int a, int b) {
    // a2 and b2 copy a and b; a -> b becomes the bridge, b2 -> a2 the way back.
    const Node copyA = nodes_[a];
    const Node copyB = nodes_[b];
    const int a2 = static_cast<int>(nodes_.size());
    nodes_.push_back(copyA);
    const int b2 = static_cast<int>(nodes_.size());
    nodes_.push_back(copyB);
    const int an = nodes_[a].next;
    const int bp = nodes_[b].prev;
    nodes_[a].next = b;
    nodes_[b].prev = a;
    nodes_[a2].next = an;
    nodes_[an].prev = a2;
    nodes_[b2].next = a2;
    nodes_[a2].prev = b2;
    nodes_[bp].next = b2;
    nodes_[b2].prev = bp;
    return b2;
}

void EarClipper::JoinHole(int hole, int outer) {
    const int bridge = FindBridge(hole, outer);
    if (bridge < 0) {
        // The hole lies outside every edge to its right: nothing can be joined.
        ++result_.skippedHoles;
        result_.status = TriangulationStatus::NotSimple;
        return;
    }
    Split(bridge, hole);
}

bool EarClipper::Flat(int b) const {
    return std::fabs(Cross(nodes_[b].prev, b, nodes_[b].next)) <= flatTolerance_;
}

bool EarClipper::IsEar(int b) const {
    const int a = nodes_[b].prev;
    const int c = nodes_[b].next;
    if (Cross(a, b, c) <= flatTolerance_) return false;  // reflex or flat: no ear
    const Node& na = nodes_[a];
    const Node& nb = nodes_[b];
    const Node& nc = nodes_[c];
    const double minX = std::min({na.x, nb.x, nc.x}), maxX = std::max({na.x, nb.x, nc.x});
    const double minY = std::min({na.y, nb.y, nc.y}), maxY = std::max({na.y, nb.y, nc.y});
    for (int p = nc.next; p != a; p = nodes_[p].next) {
        const Node& np = nodes_[p];
        if (np.x < minX || np.x > maxX || np.y < minY || np.y > maxY) continue;
        if (SamePlace(p, a) || SamePlace(p, b) || SamePlace(p, c)) continue;  // bridge copies
        // Only a reflex (or flat) corner can be the first to poke into an ear.
        if (Cross(np.prev, p, np.next) > 0.0) continue;
        if (CrossAt(a, b, np.x, np.y) >= 0.0 && CrossAt(b, c, np.x, np.y) >= 0.0 &&
            CrossAt(c, a, np.x, np.y) >= 0.0) {
            return false;
        }
    }
    return true;
}

void EarClipper::Clip(int start) {
    int count = 1;
    for (int n = nodes_[start].next; n != start; n = nodes_[n].next) ++count;
    int ear = start;
    int stop = ear;  // a whole lap from here without a cut means no ear is left
    while (count > 3) {
        const int next = nodes_[ear].next;
        if (IsEar(ear)) {
            Emit(nodes_[ear].prev, ear, next);
            Remove(ear);
            --count;
            ear = next;
            stop = ear;
            continue;
        }
        ear = next;
        if (ear != stop) continue;

        // A lap without an ear: first drop a corner of no area (a repeat, a spike left by a
        // bridge, a point on a straight run)...
        int flat = -1;
        int n = ear;
        do {
            if (Flat(n)) {
                flat = n;
                break;
            }
            n = nodes_[n].next;
        } while (n != ear);
        if (flat >= 0) {
            ear = nodes_[flat].next;
            Remove(flat);
            --count;
            stop = ear;
            continue;
        }
        // ...else the outline is not simple: cut the first convex corner as it is.
        int convex = -1;
        n = ear;
        do {
            if (Cross(nodes_[n].prev, n, nodes_[n].next) > 0.0) {
                convex = n;
                break;
            }
            n = nodes_[n].next;
        } while (n != ear);
        result_.status = TriangulationStatus::NotSimple;
        if (convex < 0) return;  // a ring that turns clockwise everywhere: nothing to cut
        ear = nodes_[convex].next;
        Emit(nodes_[convex].prev, convex, ear);
        Remove(convex);
        --count;
        stop = ear;
    }
    if (count == 3 && Cross(nodes_[ear].prev, ear, nodes_[ear].next) > flatTolerance_) {
        Emit(nodes_[ear].prev, ear, nodes_[ear].next);
    }
}

}  // namespace

Triangulation TriangulateWithStatus(const Polygon& polygon) { return EarClipper(polygon).Run(); }

std::vector<int> Triangulate(const Polygon& polygon) { return TriangulateWithStatus(polygon).triangles; }

}  // namespace eng
