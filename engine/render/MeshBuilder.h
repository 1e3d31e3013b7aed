// Procedural meshes: box, sphere, capsule, cylinder, cone, plane, octahedron.
//
// Each builder returns a mesh with positions, normals, uvs, one submesh and its bounds, centred on the
// origin (the plane lies in y = 0 facing +y; round shapes stand along the y axis). Faces follow the
// winding rule of Mesh.h. MeshBuilder also merges meshes for composite models (see Stickman.h).
#pragma once

#include "engine/core/Mat4.h"
#include "engine/render/Mesh.h"

namespace eng {

namespace MeshBuilder {

Mesh Box(const Vec3& size = {1, 1, 1});
Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// A cylinder of the given total height capped by half spheres (height >= 2 radius).
Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 8);
Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// Base disc at y = -height/2, apex at +height/2.
Mesh Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
Mesh Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
Mesh Octahedron(float radius = 0.5f);

// Appends `part`, carried by `transform`, to submesh 0 of `target`; every new vertex gets the given
// bone weight when `weight` is not null. Uvs and normals are carried when both meshes have them.
void Append(Mesh& target, const Mesh& part, const Mat4& transform, const BoneWeight* weight = nullptr);

}  // namespace MeshBuilder

}  // namespace eng
