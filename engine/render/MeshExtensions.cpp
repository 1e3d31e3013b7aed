/*
 * Cuts selected geometry out of a mesh in two ways, and duplicates meshes and skinned renderers.
 * SimpleSplit checks that the mask covers the indices in use, copies the mesh and passes both
 * meshes to a MeshSplit, which it starts; Partition and PartitionInPlace sort a triangle list by
 * such a mask. SeparateVerts uses no mask or split object: it numbers the vertices of both sides
 * anew and rebuilds both meshes before it returns. Both routes leave the source mesh alone until
 * their checks have passed.
 */
#include "engine/render/MeshExtensions.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace eng {

namespace {

// The size test must come first, since reading past the end of the mask is undefined.
bool Selected(const std::vector<bool>& mask, uint16_t i) {
    return i < mask.size() && mask[i];
}

bool AllSelected(const std::vector<bool>& mask, const uint16_t* t) {
    return Selected(mask, t[0]) && Selected(mask, t[1]) && Selected(mask, t[2]);
}

}  // namespace

std::shared_ptr<Mesh> MeshExtensions::Copy(const Mesh& mesh) {
    ENG_ASSERT_MAIN_THREAD();
    return std::make_shared<Mesh>(mesh);
}

// Name and layer come from the source object but its transform does not; the mesh and bones are
// shared, not cloned.
SkinnedMeshRenderer* MeshExtensions::Copy(const SkinnedMeshRenderer& skinnedMesh, SceneObject& Destination) {
    SceneObject& made = Engine::Current().CreateObject(skinnedMesh.object().name(), &Destination.transform());
    made.setLayer(skinnedMesh.object().layer());
    auto& r = made.AddComponent<SkinnedMeshRenderer>();
    r.setSharedMaterials(skinnedMesh.sharedMaterials());
    r.sharedMesh = skinnedMesh.sharedMesh;
    r.bones = skinnedMesh.bones;
    r.rootBone = skinnedMesh.rootBone;
    r.castShadows = skinnedMesh.castShadows;
    return &r;
}

std::shared_ptr<MeshSplit> MeshExtensions::SimpleSplit(const std::shared_ptr<Mesh>& mesh,
                                                       std::vector<bool> mask, bool inPlacePartition) {
    ENG_ASSERT_MAIN_THREAD();
    if (!mesh) return MeshSplit::Refused("no mesh to split");
    // Every index a triangle uses, base vertex included, must be addressable in 16 bits and covered
    // by the mask; otherwise the lists handed to the worker would be wrong. Checked before the copy.
    size_t highest = 0;
    // Without this flag a mesh with no triangles would have highest = 0 and be refused for an
    // empty mask.
    bool any = false;
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const SubMesh& sm = mesh->subMesh(s);
        if (sm.indices.empty()) continue;
        // A largest index of 100 with base vertex 1000 gives 1100, so the mask needs at least 1101
        // flags. A negative base counts as 0, which can only make this bound too high.
        const size_t top = *std::max_element(sm.indices.begin(), sm.indices.end()) +
                           static_cast<size_t>(std::max(0, sm.baseVertex));
        highest = any ? std::max(highest, top) : top;
        any = true;
    }
    const std::string name = "mesh '" + mesh->name + "'";
    if (mesh->vertexCount() > Mesh::kMaxVertices || (any && highest > 0xFFFF))
        return MeshSplit::Refused(name + " has " + std::to_string(mesh->vertexCount()) +
                                  " vertices, more than 16-bit indices address; not split");
    if (any && mask.size() <= highest)
        return MeshSplit::Refused(name + ": the selection covers " + std::to_string(mask.size()) +
                                  " vertices but the triangles use index " + std::to_string(highest) +
                                  "; not split");
    auto split = std::make_shared<MeshSplit>(mesh, Copy(*mesh), std::move(mask), inPlacePartition);
    split->Resume();  // hands over submesh 0 (or finishes a mesh without submeshes)
    return split;
}

void MeshExtensions::Partition(std::vector<uint16_t>& meshTris, std::vector<uint16_t>& separationTris,
                               const std::vector<bool>& mask) {
    // Write position for the triangles that stay. With three triangles and the middle one
    // selected, the third is copied from 6 to 3, kept ends at 6 and the erase removes entries 6 to
    // 8.
    size_t kept = 0;
    // One or two entries left over after the last whole triangle are not examined and stay at the
    // end of the list.
    const size_t n = meshTris.size() - meshTris.size() % 3;
    for (size_t i = 0; i < n; i += 3) {
        const uint16_t* t = &meshTris[i];
        if (AllSelected(mask, t)) {
            separationTris.insert(separationTris.end(), t, t + 3);
        } else {
            if (kept != i) std::copy(t, t + 3, meshTris.begin() + static_cast<std::ptrdiff_t>(kept));
            kept += 3;
        }
    }
    meshTris.erase(meshTris.begin() + static_cast<std::ptrdiff_t>(kept),
                   meshTris.begin() + static_cast<std::ptrdiff_t>(n));
}

void MeshExtensions::PartitionInPlace(std::vector<uint16_t>& meshTris, std::vector<uint16_t>& separationTris,
                                      const std::vector<bool>& mask) {
    size_t i = 0;
    while (i + 3 <= meshTris.size()) {
        const uint16_t* t = &meshTris[i];
        if (AllSelected(mask, t)) {
            separationTris.insert(separationTris.end(), t, t + 3);
            const auto at = meshTris.begin() + static_cast<std::ptrdiff_t>(i);
            meshTris.erase(at, at + 3);  // the same position is examined again
        } else {
            i += 3;
        }
    }
}

std::shared_ptr<Mesh> MeshExtensions::SeparateVerts(Mesh& mesh, const std::vector<int>& indices) {
    ENG_ASSERT_MAIN_THREAD();
    const int n = mesh.vertexCount();
    const size_t count = static_cast<size_t>(n);
    if (mesh.normals().size() != count || mesh.uvs().size() != count || mesh.boneWeights().size() != count) {
        Log::Errorf("Mesh '%s': separating vertices needs a normal, a uv and a bone weight per vertex",
                    mesh.name.c_str());
        return nullptr;
    }
    std::vector<Vertex> verts(count);
    for (size_t v = 0; v < count; ++v) {
        verts[v].Coord = mesh.positions()[v];
        verts[v].UVCoord = mesh.uvs()[v];
        verts[v].boneWeight = mesh.boneWeights()[v];
        verts[v].Normal = mesh.normals()[v];
    }
    for (int i : indices) {
        // The range tests come first so the lookup stays in bounds; a group already set to 1
        // reveals a repeated index.
        if (i < 0 || i >= n || verts[static_cast<size_t>(i)].GroupID == 1) {
            Log::Errorf("Mesh '%s': vertex index %d to separate is repeated or outside its %d vertices",
                        mesh.name.c_str(), i, n);
            return nullptr;
        }
        verts[static_cast<size_t>(i)].GroupID = 1;
    }

    struct Group {
        std::vector<Vec3> positions, normals;
        std::vector<Vec2> uvs;
        std::vector<BoneWeight> weights;
    } groups[2];
    for (Vertex& v : verts) {
        Group& g = groups[v.GroupID];
        // The new index is the size of the group so far: separating 1 and 3 out of 5 vertices
        // numbers 0, 2, 4 as 0, 1, 2 and 1, 3 as 0, 1.
        v.IDX = static_cast<int>(g.positions.size());
        g.positions.push_back(v.Coord);
        g.uvs.push_back(v.UVCoord);
        g.weights.push_back(v.boneWeight);
        g.normals.push_back(v.Normal);
    }

    const int subMeshes = mesh.subMeshCount();
    std::vector<Triangle> triangles;
    std::vector<uint16_t> tris;
    for (int s = 0; s < subMeshes; ++s) {
        mesh.GetTriangles(s, tris);
        for (size_t i = 0; i + 3 <= tris.size(); i += 3) {
            if (tris[i] >= count || tris[i + 1] >= count || tris[i + 2] >= count) continue;
            // Triangles hold copies of their vertices, so IDX and GroupID have to be final before
            // this loop.
            triangles.push_back({verts[tris[i]], verts[tris[i + 1]], verts[tris[i + 2]], s});
        }
    }

    // Copied, not referenced, because mesh.Clear() below empties the original list. Both meshes
    // get all bind poses since the bone indices in the weights do not change.
    const std::vector<Mat4> bindPoses = mesh.bindPoses();
    auto build = [&](Mesh& out, int group) {
        Group& g = groups[group];
        out.setPositions(std::move(g.positions));
        out.setUvs(std::move(g.uvs));
        out.setBoneWeights(std::move(g.weights));
        out.setNormals(std::move(g.normals));
        out.setBindPoses(bindPoses);
        out.setSubMeshCount(subMeshes);
        std::vector<std::vector<uint16_t>> lists(static_cast<size_t>(subMeshes));
        for (const Triangle& t : triangles) {
            if (t.first.GroupID != group || t.second.GroupID != group || t.third.GroupID != group) continue;
            auto& l = lists[static_cast<size_t>(t.SubMeshIndex)];
            l.push_back(static_cast<uint16_t>(t.first.IDX));
            l.push_back(static_cast<uint16_t>(t.second.IDX));
            l.push_back(static_cast<uint16_t>(t.third.IDX));
        }
        // Bounds are left to the single recalculation below. The indices already include their old
        // base vertex, so the default base of 0 fits.
        for (int s = 0; s < subMeshes; ++s)
            out.SetTriangles(std::move(lists[static_cast<size_t>(s)]), s, false);
        out.RecalculateBounds();
        out.RecalculateTangents();
    };
    auto separated = std::make_shared<Mesh>(mesh.name);
    // Everything needed from the mesh has been gathered by now. Each build moves its group's
    // arrays out, so it can run only once per group. With no indices given, the returned mesh has
    // no vertices but as many submeshes, all empty.
    mesh.Clear();
    build(mesh, 0);
    build(*separated, 1);
    return separated;
}

}  // namespace eng
