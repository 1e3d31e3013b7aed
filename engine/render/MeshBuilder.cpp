/*
 * Builds simple shapes as indexed triangle meshes and merges one mesh into another. Shape
 * functions fill a local Builder with vertices, then add triangles by vertex index, and Finish
 * hands the arrays to a Mesh. Round shapes come from Revolve, which sweeps a profile around the y
 * axis, with Disc closing flat ends. Vertices must be added before their triangles, since Tri
 * reads positions to decide which way a triangle faces. Append works on finished meshes instead:
 * it copies the target's arrays, extends them and sets them back.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"

namespace eng {

namespace {

// Collects vertices and triangles, turning each triangle to face its intended outside.
struct Builder {
    std::vector<Vec3> p, n;
    std::vector<Vec2> uv;
    std::vector<uint16_t> idx;

    uint16_t Vertex(const Vec3& pos, const Vec3& normal, const Vec2& tex) {
        p.push_back(pos);
        n.push_back(normal);
        uv.push_back(tex);
        return static_cast<uint16_t>(p.size() - 1);
    }
    // `outside` is the direction the face must show to; the winding is flipped when needed.
    void Tri(uint16_t a, uint16_t b, uint16_t c, const Vec3& outside) {
        // The cross product points to the side that the order a, b, c shows; swapping two corners
        // reverses it.
        Vec3 f = Vec3::Cross(p[b] - p[a], p[c] - p[a]);
        if (f.sqrMagnitude() < 1e-20f) return;  // degenerate (e.g. at a pole)
        if (Vec3::Dot(f, outside) < 0.0f) std::swap(b, c);
        idx.push_back(a);
        idx.push_back(b);
        idx.push_back(c);
    }
    // The summed normals need no normalising, because Tri uses only the sign of the dot product.
    void TriSmooth(uint16_t a, uint16_t b, uint16_t c) { Tri(a, b, c, n[a] + n[b] + n[c]); }
    // Each half is tested on its own: at a cone's apex two corners coincide, so one triangle is
    // dropped and the other stays.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {  // a b c d around the quad
        TriSmooth(a, b, c);
        TriSmooth(a, c, d);
    }

    // Moves the arrays out, so a Builder can be finished only once. Positions and the submesh must
    // be in place before SetTriangles, which refuses unknown submeshes and indices outside the
    // vertex arrays.
    Mesh Finish(const char* name) {
        Mesh m(name);
        m.setPositions(std::move(p));
        m.setNormals(std::move(n));
        m.setUvs(std::move(uv));
        m.setSubMeshCount(1);
        m.SetTriangles(std::move(idx), 0, true);
        return m;
    }
};

// A surface of revolution about y: profile points (radius, height) with their profile normals
// (radial part, vertical part), from bottom to top.
void Revolve(Builder& b, const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, int segments,
             float vStart, float vEnd) {
    uint16_t base = static_cast<uint16_t>(b.p.size());
    int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r) {
        // v follows the row number, not the height: a capsule with 8 rings has 18 rows, so its
        // straight side, between rows 8 and 9, covers v from 8/17 to 9/17.
        float v = rows > 1 ? LerpUnclamped(vStart, vEnd, static_cast<float>(r) / static_cast<float>(rows - 1))
                           : vStart;
        // The extra closing column repeats the first column's positions with u = 1 instead of 0;
        // without it the last strip would run its texture backwards.
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float cx = std::sin(a), cz = std::cos(a);
            Vec3 pos{cx * profile[static_cast<size_t>(r)].x, profile[static_cast<size_t>(r)].y,
                     cz * profile[static_cast<size_t>(r)].x};
            Vec3 nor = Vec3{cx * normals[static_cast<size_t>(r)].x, normals[static_cast<size_t>(r)].y,
                            cz * normals[static_cast<size_t>(r)].x}
                           .normalized();
            b.Vertex(pos, nor, {static_cast<float>(s) / static_cast<float>(segments), v});
        }
    }
    int stride = segments + 1;
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            auto at = [&](int rr, int ss) { return static_cast<uint16_t>(base + rr * stride + ss); };
            b.Quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        }
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void Disc(Builder& b, float radius, float y, float facing, int segments) {
    // The disc has its own rim vertices, so its flat normal gives a hard edge against a side wall.
    Vec3 normal{0, facing, 0};
    uint16_t centre = b.Vertex({0, y, 0}, normal, {0.5f, 0.5f});
    uint16_t first = static_cast<uint16_t>(b.p.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        b.Vertex({std::sin(a) * radius, y, std::cos(a) * radius}, normal,
                 {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int s = 0; s < segments; ++s)
        b.Tri(centre, static_cast<uint16_t>(first + s), static_cast<uint16_t>(first + s + 1), normal);
}

}  // namespace

namespace MeshBuilder {

Mesh Box(const Vec3& size) {
    Builder b;
    Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            Vec3 n = axes[axis] * sign;
            Vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            // For size (2, 4, 6) the +x face has c = (1, 0, 0), du = (0, 2, 0) and dv = (0, 0, 3),
            // so corner a is (1, -2, -3).
            Vec3 c = Vec3::Scale(n, h);
            Vec3 du = Vec3::Scale(u, h), dv = Vec3::Scale(v, h);
            uint16_t a = b.Vertex(c - du - dv, n, {0, 0});
            uint16_t bb = b.Vertex(c + du - dv, n, {1, 0});
            uint16_t cc = b.Vertex(c + du + dv, n, {1, 1});
            uint16_t d = b.Vertex(c - du + dv, n, {0, 1});
            // The corners run the same way for both signs, so Tri reverses them on one of two
            // opposite faces.
            b.Tri(a, bb, cc, n);
            b.Tri(a, cc, d, n);
        }
    }
    return b.Finish("Box");
}

Mesh Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    // With a single ring both rows would be poles and enclose nothing; two give an equator between
    // them.
    rings = std::max(rings, 2);
    Builder b;
    std::vector<Vec2> profile, normals;
    for (int r = 0; r <= rings; ++r) {
        float phi = -0.5f * kPi + kPi * static_cast<float>(r) / static_cast<float>(rings);
        profile.emplace_back(std::cos(phi) * radius, std::sin(phi) * radius);
        normals.emplace_back(std::cos(phi), std::sin(phi));
    }
    Revolve(b, profile, normals, segments, 0.0f, 1.0f);
    return b.Finish("Sphere");
}

Mesh Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // A height too small for the two caps is raised: radius 0.5 and height 0.6 give height 1 and
    // half = 0, a sphere.
    height = std::max(height, 2.0f * radius);
    float half = height * 0.5f - radius;  // centre height of each cap
    Builder b;
    std::vector<Vec2> profile, normals;
    for (int r = 0; r <= rings; ++r) {  // bottom cap, pole to equator
        float phi = -0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / static_cast<float>(rings);
        profile.emplace_back(std::cos(phi) * radius, -half + std::sin(phi) * radius);
        normals.emplace_back(std::cos(phi), std::sin(phi));
    }
    for (int r = 0; r <= rings; ++r) {  // top cap, equator to pole
        float phi = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(rings);
        profile.emplace_back(std::cos(phi) * radius, half + std::sin(phi) * radius);
        normals.emplace_back(std::cos(phi), std::sin(phi));
    }
    Revolve(b, profile, normals, segments, 0.0f, 1.0f);
    return b.Finish("Capsule");
}

Mesh Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    float h = height * 0.5f;
    Revolve(b, {{radius, -h}, {radius, h}}, {{1, 0}, {1, 0}}, segments, 0.0f, 1.0f);
    Disc(b, radius, h, 1.0f, segments);
    Disc(b, radius, -h, -1.0f, segments);
    return b.Finish("Cylinder");
}

Mesh Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    float h = height * 0.5f;
    // The side's normal leans up by the slope; the apex row is a ring of radius 0.
    float len = std::sqrt(radius * radius + height * height);
    // This is at right angles to the slope (-radius, height): radius 3 and height 4 give len 5 and
    // n = (0.8, 0.6), whose dot product with (-3, 4) is 0.
    Vec2 n{height / len, radius / len};
    Revolve(b, {{radius, -h}, {0.0f, h}}, {n, n}, segments, 0.0f, 1.0f);
    Disc(b, radius, -h, -1.0f, segments);
    return b.Finish("Cone");
}

Mesh Plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    Builder b;
    // Vertices per line, one more than the cells: 2 subdivisions give 9 vertices, 4 quads and 8
    // triangles.
    int row = subdivisions + 1;
    for (int z = 0; z <= subdivisions; ++z) {
        for (int x = 0; x <= subdivisions; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(subdivisions);
            float v = static_cast<float>(z) / static_cast<float>(subdivisions);
            b.Vertex({(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, Vec3::up(), {u, v});
        }
    }
    for (int z = 0; z < subdivisions; ++z) {
        for (int x = 0; x < subdivisions; ++x) {
            auto at = [&](int xx, int zz) { return static_cast<uint16_t>(zz * row + xx); };
            b.Quad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
        }
    }
    return b.Finish("Plane");
}

Mesh Octahedron(float radius) {
    Builder b;
    const Vec3 tips[6] = {{radius, 0, 0},  {-radius, 0, 0}, {0, radius, 0},
                          {0, -radius, 0}, {0, 0, radius},  {0, 0, -radius}};
    for (int sx : {0, 1})
        for (int sy : {2, 3})
            for (int sz : {4, 5}) {
                Vec3 a = tips[sx], c = tips[sy], d = tips[sz];
                // The sum of the three tips is at right angles to their face. Faces share no
                // vertices, so each one shades flat.
                Vec3 n = (a + c + d).normalized();
                uint16_t i0 = b.Vertex(a, n, {0, 0});
                uint16_t i1 = b.Vertex(c, n, {0.5f, 1});
                uint16_t i2 = b.Vertex(d, n, {1, 0});
                b.Tri(i0, i1, i2, n);
            }
    return b.Finish("Octahedron");
}

void Append(Mesh& target, const Mesh& part, const Mat4& transform, const BoneWeight* weight) {
    if (target.subMeshCount() == 0) target.setSubMeshCount(1);
    const int base = target.vertexCount();
    std::vector<Vec3> pos = target.positions();
    std::vector<Vec3> nor = target.normals();
    std::vector<Vec2> uv = target.uvs();
    std::vector<BoneWeight> bw = target.boneWeights();
    // If either mesh lacks a normal per vertex the result gets none, because the array must be
    // empty or as long as the positions. An empty target passes, as 0 equals 0.
    const bool carryNormals = nor.size() == pos.size() && part.normals().size() == part.positions().size();
    const bool carryUvs = uv.size() == pos.size() && part.uvs().size() == part.positions().size();
    const bool carryWeights = weight != nullptr && bw.size() == pos.size();
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling,
    // where the plain transform would tilt them.
    Mat4 normalMatrix = transform.inverse().transpose();
    for (int i = 0; i < part.vertexCount(); ++i) {
        pos.push_back(transform.MultiplyPoint3x4(part.positions()[static_cast<size_t>(i)]));
        if (carryNormals)
            nor.push_back(normalMatrix.MultiplyVector(part.normals()[static_cast<size_t>(i)]).normalized());
        if (carryUvs) uv.push_back(part.uvs()[static_cast<size_t>(i)]);
        if (carryWeights) bw.push_back(*weight);
    }
    // GetTriangles has already added the base vertices, so the merged list can be stored with the
    // default base of 0. All submeshes of the part end up in submesh 0.
    std::vector<uint16_t> tris = target.GetTriangles(0);
    for (int s = 0; s < part.subMeshCount(); ++s)
        for (uint16_t i : part.GetTriangles(s)) tris.push_back(static_cast<uint16_t>(i + base));
    // Positions go first because SetTriangles checks the longer index list against them.
    target.setPositions(std::move(pos));
    target.setNormals(carryNormals ? std::move(nor) : std::vector<Vec3>{});
    target.setUvs(carryUvs ? std::move(uv) : std::vector<Vec2>{});
    if (carryWeights) target.setBoneWeights(std::move(bw));
    target.SetTriangles(std::move(tris), 0, true);
}

}  // namespace MeshBuilder

}  // namespace eng
