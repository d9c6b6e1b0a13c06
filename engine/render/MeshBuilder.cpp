#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace {

constexpr float kTau = 2.0f * Mathf::PI;
/// Below this length (m) a radius or a side counts as none.
constexpr float kTiny = 1e-6f;
/// Triangles whose doubled area squared is below this (m^4) are dropped rather than drawn.
constexpr float kMinCross2 = 1e-18f;
/// Neighbouring faces closer than this (degrees) share a normal on lathes and extrusions.
constexpr float kSmoothAngle = 40.0f;

Vector3 Ortho(Vector3 w) {
    const Vector3 helper = std::fabs(w.y) < 0.99f ? Vector3::up : Vector3::right;
    return Vector3::Cross(helper, w).normalized();
}

/// Texture coordinates of a flat face: its plane projected on the two axes the normal leans least on.
Vector2 PlanarUv(Vector3 p, Vector3 n) {
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ax >= ay && ax >= az) return {p.z, p.y};
    if (ay >= az) return {p.x, p.z};
    return {p.x, p.y};
}

/// One solid in its own frame before the builder's placement moves it in. Every triangle is
/// wound on entry so its face normal agrees with the outward direction it is given.
struct Part {
    std::vector<Vector3> p, n;
    std::vector<Vector2> uv;
    std::vector<int> t;

    int V(Vector3 pos, Vector3 nor, Vector2 tex) {
        p.push_back(pos);
        n.push_back(nor);
        uv.push_back(tex);
        return static_cast<int>(p.size()) - 1;
    }
    void Tri(int a, int b, int c, Vector3 outward) {
        const Vector3 f = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
        if (f.sqrMagnitude() < kMinCross2) return;
        if (Vector3::Dot(f, outward) < 0) std::swap(b, c);
        t.insert(t.end(), {a, b, c});
    }
    /// A flat convex polygon (corners in order round it) with its own vertices: a hard edge all round.
    void Face(std::vector<Vector3> pts, Vector3 outward) {
        // Repeated corners (a side shrunk to nothing) would give zero-area triangles.
        std::vector<Vector3> c;
        for (Vector3 q : pts)
            if (c.empty() || (q - c.back()).sqrMagnitude() > kTiny * kTiny) c.push_back(q);
        while (c.size() > 1 && (c.front() - c.back()).sqrMagnitude() <= kTiny * kTiny) c.pop_back();
        if (c.size() < 3) return;
        Vector3 normal = Vector3::zero;  // Newell's normal: sound for any planar polygon
        for (size_t i = 0; i < c.size(); ++i) {
            const Vector3 a = c[i], b = c[(i + 1) % c.size()];
            normal += Vector3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
        }
        if (normal.sqrMagnitude() < kMinCross2) return;
        normal = normal.normalized();
        if (Vector3::Dot(normal, outward) < 0) normal = -normal;
        const int base = static_cast<int>(p.size());
        for (Vector3 q : c) V(q, normal, PlanarUv(q, normal));
        for (int i = 1; i + 1 < static_cast<int>(c.size()); ++i) Tri(base, base + i, base + i + 1, normal);
    }
};

/// One ring of a round solid: `a` metres along the axis, radius `r`, the surface normal there as
/// (along the axis, away from it), `v` the texture row.
struct Ring {
    float a, r, na, nr, v;
};

/// Round solids about one axis: the sides between ring pairs and flat end discs.
class Revolver {
public:
    Revolver(Part& part, Vector3 from, Vector3 axis, int segments) : part_(part), from_(from), w_(axis) {
        const int s = std::max(3, segments);
        const Vector3 u = Ortho(w_), v = Vector3::Cross(w_, u);
        dirs_.reserve(static_cast<size_t>(s));
        // One table of directions so the seam and the caps land on exactly the same corners.
        for (int j = 0; j < s; ++j) {
            const float phi = kTau * static_cast<float>(j) / static_cast<float>(s);
            dirs_.push_back(u * std::cos(phi) + v * std::sin(phi));
        }
    }

    Vector3 Point(float a, float r, int j) const { return from_ + w_ * a + Dir(j) * r; }

    /// The side between rings `A` and `B`; a ring of no radius is a tip.
    void Band(const Ring& A, const Ring& B) {
        const bool tipA = A.r <= kTiny, tipB = B.r <= kTiny;
        if (tipA && tipB) return;
        const int s = Segments();
        for (int j = 0; j < s; ++j) {
            const Vector3 d0 = Dir(j), d1 = Dir(j + 1), dm = (d0 + d1).normalized();
            const float u0 = static_cast<float>(j) / static_cast<float>(s);
            const float u1 = static_cast<float>(j + 1) / static_cast<float>(s);
            auto vert = [&](const Ring& R, Vector3 d, int k, float u) {
                return part_.V(Point(R.a, R.r, k), (w_ * R.na + d * R.nr).normalized(), {u, R.v});
            };
            const Vector3 outward = w_ * ((A.na + B.na) * 0.5f) + dm * ((A.nr + B.nr) * 0.5f);
            if (tipA) {
                const int t = vert(A, dm, 0, (u0 + u1) * 0.5f);
                part_.p[static_cast<size_t>(t)] = from_ + w_ * A.a;
                part_.Tri(t, vert(B, d0, j, u0), vert(B, d1, j + 1, u1), outward);
            } else if (tipB) {
                const int t = vert(B, dm, 0, (u0 + u1) * 0.5f);
                part_.p[static_cast<size_t>(t)] = from_ + w_ * B.a;
                part_.Tri(vert(A, d0, j, u0), vert(A, d1, j + 1, u1), t, outward);
            } else {
                const int a0 = vert(A, d0, j, u0), a1 = vert(A, d1, j + 1, u1);
                const int b0 = vert(B, d0, j, u0), b1 = vert(B, d1, j + 1, u1);
                part_.Tri(a0, a1, b1, outward);
                part_.Tri(a0, b1, b0, outward);
            }
        }
    }

    /// A flat disc at `a` of radius `r` facing along the axis (`facing` +1) or against it (-1).
    void Cap(float a, float r, float facing) {
        if (r <= kTiny) return;
        const Vector3 n = w_ * facing;
        const int s = Segments();
        const Vector3 u = Ortho(w_), v = Vector3::Cross(w_, u);
        auto uvOf = [&](Vector3 q) {
            const Vector3 d = q - (from_ + w_ * a);
            return Vector2{0.5f + Vector3::Dot(d, u) / (2 * r), 0.5f + Vector3::Dot(d, v) / (2 * r)};
        };
        const int c = part_.V(from_ + w_ * a, n, {0.5f, 0.5f});
        const int base = static_cast<int>(part_.p.size());
        for (int j = 0; j < s; ++j) {
            const Vector3 q = Point(a, r, j);
            part_.V(q, n, uvOf(q));
        }
        for (int j = 0; j < s; ++j) part_.Tri(c, base + j, base + (j + 1) % s, n);
    }

private:
    int Segments() const { return static_cast<int>(dirs_.size()); }
    Vector3 Dir(int j) const { return dirs_[static_cast<size_t>(j % Segments())]; }

    Part& part_;
    Vector3 from_, w_;
    std::vector<Vector3> dirs_;
};

/// Rings round a sphere of `radius` whose centre is `centre` metres along the axis, from one pole to
/// the equator (`half` -1) or from the equator to the other pole (+1), `steps` bands.
void HalfSphereRings(std::vector<Ring>& rings, float centre, float radius, int half, int steps, float v0,
                     float v1) {
    for (int i = 0; i <= steps; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(steps);
        // From the pole (-90° or the equator for the upper half) in latitude order.
        const float theta = half < 0 ? (-0.5f + 0.5f * k) * Mathf::PI : 0.5f * k * Mathf::PI;
        float s = std::sin(theta), c = std::cos(theta);
        if ((half < 0 && i == 0) || (half > 0 && i == steps)) c = 0;  // exact poles: tips, not slivers
        if ((half < 0 && i == 0) || (half > 0 && i == steps)) s = static_cast<float>(half);
        if ((half < 0 && i == steps) || (half > 0 && i == 0)) s = 0, c = 1;
        rings.push_back({centre + radius * s, radius * c, s, c, v0 + (v1 - v0) * k});
    }
}

void BandsAlong(Revolver& rev, const std::vector<Ring>& rings) {
    for (size_t i = 0; i + 1 < rings.size(); ++i) rev.Band(rings[i], rings[i + 1]);
}

/// Twice the signed area of an outline, positive when it runs counter-clockwise in (first, second).
float SignedArea2(const std::vector<Vector2>& o) {
    float s = 0;
    for (size_t i = 0; i < o.size(); ++i) {
        const Vector2 a = o[i], b = o[(i + 1) % o.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s;
}

float Cross2(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

/// Drops repeated corners and corners in a straight line with their neighbours: neither adds
/// shape, and either would leave the caps with slivers or T-junctions against the sides.
std::vector<Vector2> CleanOutline(std::vector<Vector2> o) {
    bool changed = true;
    while (changed && o.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < o.size() && o.size() >= 3; ++i) {
            const Vector2 prev = o[(i + o.size() - 1) % o.size()], cur = o[i], next = o[(i + 1) % o.size()];
            const float scale = std::max((cur - prev).magnitude() * (next - cur).magnitude(), 1e-12f);
            if ((cur - prev).sqrMagnitude() <= kTiny * kTiny || std::fabs(Cross2(prev, cur, next)) <= 1e-6f * scale) {
                o.erase(o.begin() + static_cast<long>(i));
                changed = true;
                break;
            }
        }
    }
    return o;
}

bool InsideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

/// Ear clipping of a counter-clockwise simple polygon: index triples into `o`.
std::vector<int> Triangulate(const std::vector<Vector2>& o) {
    std::vector<int> left(o.size()), out;
    for (size_t i = 0; i < o.size(); ++i) left[i] = static_cast<int>(i);
    while (left.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i) {
            const int ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
            const Vector2 a = o[static_cast<size_t>(ia)], b = o[static_cast<size_t>(ib)],
                          c = o[static_cast<size_t>(ic)];
            if (Cross2(a, b, c) <= 0) continue;  // a reflex corner is no ear
            bool empty = true;
            for (int k : left) {
                if (k == ia || k == ib || k == ic) continue;
                const Vector2 q = o[static_cast<size_t>(k)];
                if ((q - a).sqrMagnitude() > 0 && (q - b).sqrMagnitude() > 0 && (q - c).sqrMagnitude() > 0 &&
                    InsideTriangle(q, a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple polygon after all: fan what is left rather than loop
    }
    for (size_t i = 1; i + 1 < left.size(); ++i) out.insert(out.end(), {left[0], left[i], left[i + 1]});
    return out;
}

}  // namespace

// ---- placement -----------------------------------------------------------------------------------

const Matrix4x4& MeshBuilder::Current() const { return stack_.empty() ? Matrix4x4::identity : stack_.back(); }

void MeshBuilder::Add(const std::vector<Vector3>& p, const std::vector<Vector3>& n, const std::vector<Vector2>& uv,
                      const std::vector<int>& t, const Matrix4x4& m) {
    const float det = m.determinant();
    if (std::fabs(det) < 1e-12f || t.empty()) return;  // flattened to nothing: nothing to draw
    const Matrix4x4 nm = m.inverse().transpose();  // normals move by the inverse transpose
    const int base = static_cast<int>(vertices_.size());
    vertices_.reserve(vertices_.size() + p.size());
    normals_.reserve(normals_.size() + p.size());
    uv_.reserve(uv_.size() + p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        vertices_.push_back(m.MultiplyPoint3x4(p[i]));
        normals_.push_back(i < n.size() ? nm.MultiplyVector(n[i]).normalized() : Vector3::up);
        uv_.push_back(i < uv.size() ? uv[i] : Vector2::zero);
    }
    // A mirroring placement turns every triangle inside out: rewind them so they still face out.
    const bool mirrored = det < 0;
    triangles_.reserve(triangles_.size() + t.size());
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        triangles_.push_back(base + t[i]);
        triangles_.push_back(base + (mirrored ? t[i + 2] : t[i + 1]));
        triangles_.push_back(base + (mirrored ? t[i + 1] : t[i + 2]));
    }
}

void MeshBuilder::PushTransform(const Matrix4x4& placement) { stack_.push_back(Current() * placement); }

void MeshBuilder::PopTransform() {
    if (!stack_.empty()) stack_.pop_back();
}

void MeshBuilder::Append(const MeshBuilder& other, const Matrix4x4& placement) {
    if (&other == this) {
        const MeshBuilder copy = other;
        Append(copy, placement);
        return;
    }
    Add(other.vertices_, other.normals_, other.uv_, other.triangles_, Current() * placement);
}

// ---- solids --------------------------------------------------------------------------------------

void MeshBuilder::Box(Vector3 centre, Vector3 size, float bevel) {
    const Vector3 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    if (h.x <= kTiny || h.y <= kTiny || h.z <= kTiny) return;
    const float b = std::clamp(bevel, 0.0f, 2 * std::min({h.x, h.y, h.z}) / 3.0f);
    const Vector3 in = h - Vector3::one * b;  // the flat faces' half-extents
    Part part;
    auto at = [&](int axis, float value, Vector3 base) {
        base[axis] = value;
        return centre + base;
    };
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            Vector3 q{};
            q[k] = s * h[k];
            std::vector<Vector3> pts;
            for (auto [si, sj] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
                Vector3 c = q;
                c[i] = si * in[i];
                c[j] = sj * in[j];
                pts.push_back(centre + c);
            }
            Vector3 n{};
            n[k] = s;
            part.Face(std::move(pts), n);
        }
    }
    if (b > 0) {
        // The cut edges: one strip per box edge, between the two faces it joins.
        for (int k = 0; k < 3; ++k) {
            const int i = (k + 1) % 3, j = (k + 2) % 3;  // the strip runs along axis k
            for (float si : {-1.0f, 1.0f})
                for (float sj : {-1.0f, 1.0f}) {
                    Vector3 onI{}, onJ{};
                    onI[i] = si * h[i];
                    onI[j] = sj * in[j];
                    onJ[i] = si * in[i];
                    onJ[j] = sj * h[j];
                    Vector3 n{};
                    n[i] = si;
                    n[j] = sj;
                    part.Face({at(k, -in[k], onI), at(k, in[k], onI), at(k, in[k], onJ), at(k, -in[k], onJ)}, n);
                }
        }
        // The corners: one triangle each.
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f}) {
                    const Vector3 s{sx, sy, sz};
                    part.Face({centre + Vector3{sx * h.x, sy * in.y, sz * in.z},
                               centre + Vector3{sx * in.x, sy * h.y, sz * in.z},
                               centre + Vector3{sx * in.x, sy * in.y, sz * h.z}},
                              s);
                }
    }
    Add(part.p, part.n, part.uv, part.t, Current());
}

void MeshBuilder::Cylinder(Vector3 from, Vector3 to, float r0, float r1, int segments, bool caps) {
    r0 = std::max(r0, 0.0f);
    r1 = std::max(r1, 0.0f);
    const Vector3 axis = to - from;
    const float length = axis.magnitude();
    if (length <= kTiny || (r0 <= kTiny && r1 <= kTiny)) return;
    Part part;
    Revolver rev(part, from, axis / length, segments);
    // The side's normal leans along the axis as much as the radius shrinks.
    const Vector2 n = Vector2{r0 - r1, length}.normalized();
    rev.Band({0, r0, n.x, n.y, 0}, {length, r1, n.x, n.y, 1});
    if (caps) {
        rev.Cap(0, r0, -1);
        rev.Cap(length, r1, 1);
    }
    Add(part.p, part.n, part.uv, part.t, Current());
}

void MeshBuilder::Capsule(Vector3 from, Vector3 to, float radius, int segments) {
    if (radius <= kTiny) return;
    const Vector3 axis = to - from;
    const float length = axis.magnitude();
    Part part;
    Revolver rev(part, from, length > kTiny ? axis / length : Vector3::up, segments);
    const int steps = std::max(2, std::max(3, segments) / 4);
    std::vector<Ring> rings;
    HalfSphereRings(rings, 0, radius, -1, steps, 0, 0.25f);
    if (length > kTiny) {
        HalfSphereRings(rings, length, radius, 1, steps, 0.75f, 1);
    } else {
        std::vector<Ring> upper;
        HalfSphereRings(upper, 0, radius, 1, steps, 0.5f, 1);
        rings.insert(rings.end(), upper.begin() + 1, upper.end());
    }
    BandsAlong(rev, rings);
    Add(part.p, part.n, part.uv, part.t, Current());
}

void MeshBuilder::Sphere(Vector3 centre, Vector3 radii, int segments) {
    if (radii.x <= kTiny || radii.y <= kTiny || radii.z <= kTiny) return;
    // A unit sphere about Y, stretched: the inverse transpose turns its normals into the ellipsoid's.
    Part part;
    Revolver rev(part, Vector3::zero, Vector3::up, segments);
    const int steps = std::max(1, std::max(3, segments) / 4);
    std::vector<Ring> rings, upper;
    HalfSphereRings(rings, 0, 1, -1, steps, 0, 0.5f);
    HalfSphereRings(upper, 0, 1, 1, steps, 0.5f, 1);
    rings.insert(rings.end(), upper.begin() + 1, upper.end());
    BandsAlong(rev, rings);
    PushTransform(Matrix4x4::Translate(centre) * Matrix4x4::Scale(radii));
    Add(part.p, part.n, part.uv, part.t, Current());
    PopTransform();
}

void MeshBuilder::Lathe(Vector3 from, Vector3 to, const std::vector<Vector2>& profile, int segments) {
    const Vector3 axis = to - from;
    const float length = axis.magnitude();
    if (length <= kTiny || profile.size() < 2) return;
    for (size_t i = 1; i < profile.size(); ++i)
        if (profile[i].x < profile[i - 1].x) return;  // not in rising t: no guess at what was meant
    // Profile in metres along the axis, repeated points dropped.
    std::vector<Vector2> pts;
    for (Vector2 q : profile) {
        const Vector2 m{q.x * length, std::max(q.y, 0.0f)};
        if (pts.empty() || (m - pts.back()).sqrMagnitude() > kTiny * kTiny) pts.push_back(m);
    }
    if (pts.size() < 2) return;
    // Each segment's outward normal as (along, away from the axis).
    std::vector<Vector2> segN;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vector2 d = pts[i + 1] - pts[i];
        segN.push_back(Vector2{-d.y, d.x}.normalized());
    }
    const float smooth = std::cos(kSmoothAngle * Mathf::Deg2Rad);
    auto normalAt = [&](size_t seg, size_t point) {
        // The shared normal where the next segment turns gently, the segment's own at a crease.
        const size_t other = point == seg ? seg - 1 : seg + 1;
        if ((point == seg && seg == 0) || other >= segN.size()) return segN[seg];
        if (Vector2::Dot(segN[seg], segN[other]) < smooth) return segN[seg];
        return (segN[seg] + segN[other]).normalized();
    };
    Part part;
    Revolver rev(part, from, axis / length, segments);
    const float last = pts.back().x - pts.front().x;
    auto v = [&](size_t i) { return last > 0 ? (pts[i].x - pts.front().x) / last : 0.0f; };
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vector2 n0 = normalAt(i, i), n1 = normalAt(i, i + 1);
        rev.Band({pts[i].x, pts[i].y, n0.x, n0.y, v(i)}, {pts[i + 1].x, pts[i + 1].y, n1.x, n1.y, v(i + 1)});
    }
    rev.Cap(pts.front().x, pts.front().y, -1);
    rev.Cap(pts.back().x, pts.back().y, 1);
    Add(part.p, part.n, part.uv, part.t, Current());
}

void MeshBuilder::Extrude(const std::vector<Vector2>& outline, float x0, float x1) {
    if (x1 < x0) std::swap(x0, x1);
    if (x1 - x0 <= kTiny) return;
    std::vector<Vector2> o = CleanOutline(outline);
    if (o.size() < 3) return;
    if (SignedArea2(o) < 0) std::reverse(o.begin(), o.end());
    const size_t count = o.size();
    auto at = [](float x, Vector2 zy) { return Vector3{x, zy.y, zy.x}; };
    // Outward normals of each side (from corner i to i + 1) in (z, y).
    std::vector<Vector2> sideN(count);
    for (size_t i = 0; i < count; ++i) {
        const Vector2 d = o[(i + 1) % count] - o[i];
        sideN[i] = Vector2{d.y, -d.x}.normalized();
    }
    const float smooth = std::cos(kSmoothAngle * Mathf::Deg2Rad);
    auto cornerNormal = [&](size_t side, size_t neighbour) {
        if (Vector2::Dot(sideN[side], sideN[neighbour]) < smooth) return sideN[side];
        return (sideN[side] + sideN[neighbour]).normalized();
    };
    Part part;
    float run = 0;  // texture u runs along the outline in metres
    for (size_t i = 0; i < count; ++i) {
        const size_t j = (i + 1) % count;
        const Vector2 na = cornerNormal(i, (i + count - 1) % count), nb = cornerNormal(i, j);
        const float len = (o[j] - o[i]).magnitude();
        const Vector3 nA{0, na.y, na.x}, nB{0, nb.y, nb.x}, side{0, sideN[i].y, sideN[i].x};
        const int a0 = part.V(at(x0, o[i]), nA, {run, x0}), a1 = part.V(at(x1, o[i]), nA, {run, x1});
        const int b0 = part.V(at(x0, o[j]), nB, {run + len, x0}), b1 = part.V(at(x1, o[j]), nB, {run + len, x1});
        part.Tri(a0, a1, b1, side);
        part.Tri(a0, b1, b0, side);
        run += len;
    }
    const std::vector<int> caps = Triangulate(o);
    for (float x : {x0, x1}) {
        const Vector3 n{x == x0 ? -1.0f : 1.0f, 0, 0};
        const int base = static_cast<int>(part.p.size());
        for (Vector2 q : o) part.V(at(x, q), n, q);
        for (size_t i = 0; i + 2 < caps.size(); i += 3)
            part.Tri(base + caps[i], base + caps[i + 1], base + caps[i + 2], n);
    }
    Add(part.p, part.n, part.uv, part.t, Current());
}

void MeshBuilder::Tapered(Vector3 bottom, Vector2 bottomSize, Vector3 top, Vector2 topSize) {
    const Vector2 hb{std::fabs(bottomSize.x) * 0.5f, std::fabs(bottomSize.y) * 0.5f};
    const Vector2 ht{std::fabs(topSize.x) * 0.5f, std::fabs(topSize.y) * 0.5f};
    if (std::fabs(top.y - bottom.y) <= kTiny || ((hb.x <= kTiny || hb.y <= kTiny) && (ht.x <= kTiny || ht.y <= kTiny)))
        return;
    // Corners in order round each rectangle: (-x,-z) (+x,-z) (+x,+z) (-x,+z).
    auto corners = [](Vector3 c, Vector2 h) {
        return std::vector<Vector3>{c + Vector3{-h.x, 0, -h.y}, c + Vector3{h.x, 0, -h.y}, c + Vector3{h.x, 0, h.y},
                                    c + Vector3{-h.x, 0, h.y}};
    };
    const std::vector<Vector3> B = corners(bottom, hb), T = corners(top, ht);
    const Vector3 mid = (bottom + top) * 0.5f;
    const float up = top.y > bottom.y ? 1.0f : -1.0f;
    Part part;
    part.Face(B, Vector3::down * up);
    part.Face(T, Vector3::up * up);
    for (size_t i = 0; i < 4; ++i) {
        const size_t j = (i + 1) % 4;
        const Vector3 faceMid = (B[i] + B[j] + T[i] + T[j]) * 0.25f;
        Vector3 out = faceMid - mid;
        out.y = 0;  // the sides face out sideways even when the top is shifted far over
        part.Face({B[i], B[j], T[j], T[i]}, out.sqrMagnitude() > 0 ? out : faceMid - mid);
    }
    Add(part.p, part.n, part.uv, part.t, Current());
}

void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, bool twoSided) {
    Part part;
    part.Face({a, b, c, d}, outward);
    if (twoSided) part.Face({a, b, c, d}, -outward);
    Add(part.p, part.n, part.uv, part.t, Current());
}

// ---- results -------------------------------------------------------------------------------------

Vector3 MeshBuilder::min() const {
    if (vertices_.empty()) return Vector3::zero;
    Vector3 m = vertices_[0];
    for (Vector3 v : vertices_) m = Vector3::Min(m, v);
    return m;
}

Vector3 MeshBuilder::max() const {
    if (vertices_.empty()) return Vector3::zero;
    Vector3 m = vertices_[0];
    for (Vector3 v : vertices_) m = Vector3::Max(m, v);
    return m;
}

MeshRef MeshBuilder::Build(std::string name) const {
    if (triangles_.empty()) return nullptr;
    std::string error;
    MeshRef mesh = Mesh::Custom(std::move(name), vertices_, triangles_, error);
    if (!mesh) return nullptr;  // cannot happen: every index is ours
    mesh->normals = normals_;
    mesh->uv = uv_;
    return mesh;
}
