// Mesh data: vertex arrays, submeshes of 16-bit triangle indices, skinning weights and bind poses.
//
// A mesh is a value: copying it copies every attribute (positions, normals, tangents, both uv sets,
// colours, bone weights, bind poses, blend shapes, submeshes). Renderers share meshes through
// std::shared_ptr. It holds no GPU state: the desktop renderer uploads a mesh again whenever its
// revision() changed. Meshes are read and written on the main thread only; a debug build stops when
// one's triangles, vertex count or submeshes are read or written from another thread.
//
// Winding: a triangle (a, b, c) faces the side that Cross(b - a, c - a) points to; seen from that
// side its corners run clockwise (this frame is left-handed). RecalculateNormals follows this rule.
//
// Indices are 16-bit, so a mesh holds at most kMaxVertices vertices; every submesh keeps its own
// triangle list and a base vertex added to each of its indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/render/BoundingBox.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

// Up to four bones influencing one vertex; unused entries have weight 0.
struct BoneWeight {
    int boneIndex[4] = {0, 0, 0, 0};
    float weight[4] = {0, 0, 0, 0};

    static BoneWeight Single(int bone) {
        BoneWeight w;
        w.boneIndex[0] = bone;
        w.weight[0] = 1.0f;
        return w;
    }
    bool operator==(const BoneWeight&) const = default;
};

// Tangent direction with the bitangent's sign in w (+1 or -1).
struct Tangent {
    Vec3 direction;
    float w = 1.0f;
    bool operator==(const Tangent&) const = default;
};

// A named set of per-vertex position offsets (kept by copies; not applied by this engine).
struct BlendShape {
    std::string name;
    std::vector<Vec3> deltaPositions;
    bool operator==(const BlendShape&) const = default;
};

struct SubMesh {
    std::vector<uint16_t> indices;  // three per triangle, before the base vertex is added
    int baseVertex = 0;
    bool operator==(const SubMesh&) const = default;
};

class Mesh {
public:
    static void Describe(TypeInfo<Mesh>& t);
    static constexpr int kMaxVertices = 65536;

    std::string name;

    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    int vertexCount() const { return static_cast<int>(positions_.size()); }

    // Vertex arrays. Setting positions with more than kMaxVertices entries is refused (one log line,
    // false). The other arrays are either empty or as long as the positions.
    const std::vector<Vec3>& positions() const { return positions_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Tangent>& tangents() const { return tangents_; }
    const std::vector<Vec2>& uvs() const { return uvs_; }
    const std::vector<Vec2>& uvs2() const { return uvs2_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    const std::vector<Mat4>& bindPoses() const { return bindPoses_; }
    const std::vector<BlendShape>& blendShapes() const { return blendShapes_; }

    bool setPositions(std::vector<Vec3> v);
    void setNormals(std::vector<Vec3> v) {
        normals_ = std::move(v);
        Touch();
    }
    void setTangents(std::vector<Tangent> v) {
        tangents_ = std::move(v);
        Touch();
    }
    void setUvs(std::vector<Vec2> v) {
        uvs_ = std::move(v);
        Touch();
    }
    void setUvs2(std::vector<Vec2> v) {
        uvs2_ = std::move(v);
        Touch();
    }
    void setColors(std::vector<Color> v) {
        colors_ = std::move(v);
        Touch();
    }
    void setBoneWeights(std::vector<BoneWeight> v) {
        boneWeights_ = std::move(v);
        Touch();
    }
    void setBindPoses(std::vector<Mat4> v) {
        bindPoses_ = std::move(v);
        Touch();
    }
    void setBlendShapes(std::vector<BlendShape> v) {
        blendShapes_ = std::move(v);
        Touch();
    }

    // Submeshes. Setting the count keeps existing submeshes and adds empty ones (or drops the tail).
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void setSubMeshCount(int count);
    const SubMesh& subMesh(int index) const { return subMeshes_[static_cast<size_t>(index)]; }
    int baseVertex(int subMesh) const;

    // A submesh's triangles with its base vertex added; empty for an unknown submesh.
    std::vector<uint16_t> GetTriangles(int subMesh) const;
    void GetTriangles(int subMesh, std::vector<uint16_t>& out) const;
    // Replaces a submesh's triangles and base vertex and, when asked, recalculates the bounds.
    // Refuses, with one log line and false, an unknown submesh, a count that is not a multiple of 3
    // or an index (plus base vertex) outside the vertex arrays; the submesh then stays as it was.
    bool SetTriangles(std::vector<uint16_t> indices, int subMesh, bool recalculateBounds = true,
                      int baseVertex = 0);
    // Total index count over all submeshes.
    int indexCount() const;

    // Empties every array and submesh (the name stays).
    void Clear();

    const BoundingBox& bounds() const { return bounds_; }
    void setBounds(const BoundingBox& b) { bounds_ = b; }
    // Bounds of the vertices used by the triangles (of all vertices when there are none).
    void RecalculateBounds();
    // Smooth normals: area-weighted face normals summed per vertex.
    void RecalculateNormals();
    // Tangents from the first uv set; needs normals and uvs (otherwise it clears the tangents).
    void RecalculateTangents();

    // Bumped by every change; renderers compare it to know when to upload again.
    uint64_t revision() const { return revision_; }

private:
    void Touch() { ++revision_; }

    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Tangent> tangents_;
    std::vector<Vec2> uvs_;
    std::vector<Vec2> uvs2_;
    std::vector<Color> colors_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Mat4> bindPoses_;
    std::vector<BlendShape> blendShapes_;
    std::vector<SubMesh> subMeshes_;
    BoundingBox bounds_;
    uint64_t revision_ = 0;
};

}  // namespace eng
