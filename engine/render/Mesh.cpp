/*
 * Holds the editing side of a triangle mesh and derives its bounds, normals and tangents. Each
 * submesh keeps 16-bit indices relative to its own base vertex, and the code that reads vertices
 * adds the base back. Order matters when filling a mesh: positions and the submesh count come
 * first, because SetTriangles checks against both, and normals and uvs must be in place before
 * RecalculateTangents. Refused input is logged and leaves the stored data as it was.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace eng {

bool Mesh::setPositions(std::vector<Vec3> v) {
    ENG_ASSERT_MAIN_THREAD();
    if (v.size() > static_cast<size_t>(kMaxVertices)) {
        Log::Errorf("Mesh '%s': %zu vertices exceed the limit of %d for 16-bit indices", name.c_str(),
                    v.size(), kMaxVertices);
        return false;
    }
    // Triangles set earlier are not checked against the new vertex count, which is why the
    // Recalculate loops test every index before using it.
    positions_ = std::move(v);
    Touch();
    return true;
}

void Mesh::setSubMeshCount(int count) {
    ENG_ASSERT_MAIN_THREAD();
    // Shrinking drops the last submeshes with their indices, growing adds empty ones, and a
    // negative count acts as 0.
    subMeshes_.resize(static_cast<size_t>(count < 0 ? 0 : count));
    Touch();
}

int Mesh::baseVertex(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return 0;
    return subMeshes_[static_cast<size_t>(subMesh)].baseVertex;
}

std::vector<uint16_t> Mesh::GetTriangles(int subMesh) const {
    std::vector<uint16_t> out;
    GetTriangles(subMesh, out);
    return out;
}

void Mesh::GetTriangles(int subMesh, std::vector<uint16_t>& out) const {
    ENG_ASSERT_MAIN_THREAD();
    out.clear();
    if (subMesh < 0 || subMesh >= subMeshCount()) return;
    const SubMesh& s = subMeshes_[static_cast<size_t>(subMesh)];
    out.resize(s.indices.size());
    // Callers get indices into the whole vertex list: a stored 5 with base 100 comes out as 105.
    const auto base = static_cast<uint16_t>(s.baseVertex);
    for (size_t k = 0; k < s.indices.size(); ++k) out[k] = static_cast<uint16_t>(s.indices[k] + base);
}

bool Mesh::SetTriangles(std::vector<uint16_t> indices, int subMesh, bool recalculateBounds, int baseVertex) {
    ENG_ASSERT_MAIN_THREAD();
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Log::Errorf("Mesh '%s': no submesh %d (it has %d)", name.c_str(), subMesh, subMeshCount());
        return false;
    }
    if (indices.size() % 3 != 0) {
        Log::Errorf("Mesh '%s': %zu triangle indices for submesh %d are not a multiple of 3", name.c_str(),
                    indices.size(), subMesh);
        return false;
    }
    // An empty list skips the range check, so a submesh can be emptied even while the mesh has no
    // vertices.
    if (!indices.empty()) {
        // The highest index decides; a plain max loop keeps this cheap for large lists.
        uint16_t top = 0;
        for (uint16_t i : indices) top = std::max(top, i);
        // Top index 3 with base 4 reaches vertex 7 and so needs 8 vertices. The sign is tested
        // first because a negative base cast to size_t would wrap and could pass the sum test.
        if (baseVertex < 0 ||
            static_cast<size_t>(top) + static_cast<size_t>(baseVertex) >= positions_.size()) {
            Log::Errorf("Mesh '%s': triangle index %d of submesh %d is outside its %d vertices", name.c_str(),
                        static_cast<int>(top) + baseVertex, subMesh, vertexCount());
            return false;
        }
    }
    // Nothing is written before this point, so a failed check keeps the submesh's old triangles.
    SubMesh& s = subMeshes_[static_cast<size_t>(subMesh)];
    s.indices = std::move(indices);
    s.baseVertex = baseVertex;
    Touch();
    if (recalculateBounds) RecalculateBounds();
    return true;
}

int Mesh::indexCount() const {
    size_t n = 0;
    for (const SubMesh& s : subMeshes_) n += s.indices.size();
    return static_cast<int>(n);
}

void Mesh::Clear() {
    ENG_ASSERT_MAIN_THREAD();
    positions_.clear();
    normals_.clear();
    tangents_.clear();
    uvs_.clear();
    uvs2_.clear();
    colors_.clear();
    boneWeights_.clear();
    bindPoses_.clear();
    blendShapes_.clear();
    // No submesh remains, so setSubMeshCount has to run again before SetTriangles will accept
    // anything.
    subMeshes_.clear();
    bounds_ = {};
    Touch();
}

// Bounds cover the vertices that triangles use, so a stray unused vertex does not widen the box.
void Mesh::RecalculateBounds() {
    bool any = false;
    float mn[3] = {0, 0, 0}, mx[3] = {0, 0, 0};
    auto add = [&](const Vec3& p) {
        mn[0] = std::min(mn[0], p.x), mn[1] = std::min(mn[1], p.y), mn[2] = std::min(mn[2], p.z);
        mx[0] = std::max(mx[0], p.x), mx[1] = std::max(mx[1], p.y), mx[2] = std::max(mx[2], p.z);
    };
    for (const SubMesh& s : subMeshes_) {
        const size_t base = static_cast<size_t>(std::max(0, s.baseVertex));
        for (uint16_t i : s.indices) {
            const size_t v = static_cast<size_t>(i) + base;
            if (v >= positions_.size()) continue;
            // The first vertex seeds both corners. Starting from the zeros would pull the box to
            // the origin: a mesh spanning x 5 to 6 would get 0 to 6.
            if (!any) {
                const Vec3& p = positions_[v];
                mn[0] = mx[0] = p.x, mn[1] = mx[1] = p.y, mn[2] = mx[2] = p.z;
                any = true;
            }
            add(positions_[v]);
        }
    }
    // Without any usable triangle, all positions count instead; with no positions either, the box
    // is the default one.
    if (!any && !positions_.empty()) {
        const Vec3& p = positions_[0];
        mn[0] = mx[0] = p.x, mn[1] = mx[1] = p.y, mn[2] = mx[2] = p.z;
        any = true;
        for (const Vec3& q : positions_) add(q);
    }
    bounds_ = any ? BoundingBox::FromMinMax({mn[0], mn[1], mn[2]}, {mx[0], mx[1], mx[2]}) : BoundingBox{};
}

// Sums face normals per vertex index, then normalises. Vertices at the same place with different
// indices are not merged, so hard edges stay hard.
void Mesh::RecalculateNormals() {
    std::vector<Vec3> n(positions_.size());
    for (const SubMesh& s : subMeshes_) {
        for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
            size_t a = s.indices[t] + static_cast<size_t>(s.baseVertex);
            size_t b = s.indices[t + 1] + static_cast<size_t>(s.baseVertex);
            size_t c = s.indices[t + 2] + static_cast<size_t>(s.baseVertex);
            if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
            // The cross product's length is twice the area: larger faces weigh more.
            Vec3 f = Vec3::Cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
            n[a] += f;
            n[b] += f;
            n[c] += f;
        }
    }
    for (Vec3& v : n) v = v.normalized();
    normals_ = std::move(n);
    Touch();
}

void Mesh::RecalculateTangents() {
    tangents_.clear();
    // Tangents need one normal and one uv per vertex; otherwise the list is left empty rather than
    // partly filled.
    if (normals_.size() != positions_.size() || uvs_.size() != positions_.size()) {
        Touch();
        return;
    }
    std::vector<Vec3> tan(positions_.size()), bit(positions_.size());
    for (const SubMesh& s : subMeshes_) {
        for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
            size_t i[3];
            for (int k = 0; k < 3; ++k)
                i[k] = s.indices[t + static_cast<size_t>(k)] + static_cast<size_t>(s.baseVertex);
            if (i[0] >= tan.size() || i[1] >= tan.size() || i[2] >= tan.size()) continue;
            Vec3 e1 = positions_[i[1]] - positions_[i[0]], e2 = positions_[i[2]] - positions_[i[0]];
            Vec2 d1 = uvs_[i[1]] - uvs_[i[0]], d2 = uvs_[i[2]] - uvs_[i[0]];
            float det = d1.x * d2.y - d2.x * d1.y;
            // The determinant is twice the signed uv area. Near zero the uvs give no direction,
            // and dividing by it would flood the sums with huge values.
            if (std::fabs(det) < 1e-12f) continue;
            float r = 1.0f / det;
            // Solves the two edges for the directions in which u and v grow. With uv edges (1, 0)
            // and (0, 1) det is 1, sdir is e1 and tdir is e2.
            Vec3 sdir = (e1 * d2.y - e2 * d1.y) * r;
            Vec3 tdir = (e2 * d1.x - e1 * d2.x) * r;
            for (size_t k : i) {
                tan[k] += sdir;
                bit[k] += tdir;
            }
        }
    }
    tangents_.resize(positions_.size());
    for (size_t v = 0; v < positions_.size(); ++v) {
        const Vec3& n = normals_[v];
        // Removes the part along the normal, so the averaged tangent is perpendicular to it again.
        Vec3 t = (tan[v] - n * Vec3::Dot(n, tan[v])).normalized();
        // A zero tangent, as at a vertex no usable triangle touched, is replaced by some direction
        // perpendicular to the normal.
        if (t == Vec3{}) t = Vec3::AnyPerpendicular(n == Vec3{} ? Vec3::up() : n);
        // The sign records handedness: Cross(n, t) * w points along the v direction, with -1 where
        // the uvs are mirrored.
        float w = Vec3::Dot(Vec3::Cross(n, t), bit[v]) < 0.0f ? -1.0f : 1.0f;
        tangents_[v] = {t, w};
    }
    Touch();
}

}  // namespace eng
