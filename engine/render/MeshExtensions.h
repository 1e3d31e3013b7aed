// Mesh operations for cutting a body part off a skinned character.
//
// Copy duplicates a mesh, or a skinned renderer onto a new child object. SimpleSplit moves every
// triangle whose three corners are all selected out of a mesh into a copy of it (which keeps every
// vertex, the unselected ones unreferenced), sorting the triangles on the background thread; it is
// refused, before anything is copied, for a selection that does not cover every vertex index the
// triangles use and for a mesh whose indices 16 bits cannot address. SeparateVerts divides the
// vertices too, at once on the calling thread; triangles spanning both sides are dropped from both.
//
// Partition is the split's whole background job and runs in linear time: both lists keep their
// triangles' order. PartitionInPlace gives the same lists by removing moved triangles in place (its
// cost grows with the list's length times the triangles moved); it stays for comparison.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshSplit.h"

namespace eng {

class SceneObject;
class SkinnedMeshRenderer;

class MeshExtensions {
public:
    struct Vertex {
        int IDX = 0;      // index in the mesh it goes to
        int GroupID = 0;  // 0 stays, 1 separated
        Vec3 Coord;
        Vec2 UVCoord;
        BoneWeight boneWeight;
        Vec3 Normal;
    };
    struct Triangle {
        Vertex first, second, third;
        int SubMeshIndex = 0;
    };

    static std::shared_ptr<Mesh> Copy(const Mesh& mesh);
    // A new object named like the renderer's, under `Destination`, with a skinned renderer drawing
    // the same mesh, materials and bones; returns that renderer.
    static SkinnedMeshRenderer* Copy(const SkinnedMeshRenderer& skinnedMesh, SceneObject& Destination);

    // Main thread. `mask` holds one flag per vertex (true: selected). The returned split is refused
    // (Failed, one log line, both meshes untouched) for a null mesh, a short mask or a mesh with more
    // vertices than 16-bit indices address; otherwise the copy is made and submesh 0 handed over.
    static std::shared_ptr<MeshSplit> SimpleSplit(const std::shared_ptr<Mesh>& mesh, std::vector<bool> mask,
                                                  bool inPlacePartition = false);

    // Rebuilds `mesh` from the unselected vertices and returns a mesh of the selected ones. Needs
    // distinct valid indices and per-vertex normals, uvs and bone weights; returns null, with one log
    // line and `mesh` untouched, otherwise.
    static std::shared_ptr<Mesh> SeparateVerts(Mesh& mesh, const std::vector<int>& indices);

    // Moves every triangle of `meshTris` with all three corners selected to the end of
    // `separationTris`, both keeping their order. Indices at or past the mask's end count as unselected.
    static void Partition(std::vector<uint16_t>& meshTris, std::vector<uint16_t>& separationTris,
                          const std::vector<bool>& mask);
    static void PartitionInPlace(std::vector<uint16_t>& meshTris, std::vector<uint16_t>& separationTris,
                                 const std::vector<bool>& mask);
};

}  // namespace eng
