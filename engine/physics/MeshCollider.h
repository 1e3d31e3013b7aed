// A triangle mesh collider for static ground and terrain (always static geometry, even under a
// rigid body). Vertices are in the object's local space; each three indices make a triangle.
// Copies share the same mesh data.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
};

class MeshCollider : public Collider {
public:
    static void Describe(TypeInfo<MeshCollider>& t);
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<const TriangleMesh> mesh) : mesh_(std::move(mesh)) {}
    MeshCollider(const MeshCollider& o) : Collider(o), mesh_(o.mesh_) {}
    ~MeshCollider() override;

    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const TriangleMesh> mesh) {
        mesh_ = std::move(mesh);
        Rebuild();
    }

protected:
    btCollisionShape* BuildShape(const Vec3& scale) const override;
    bool staticOnly() const override { return true; }

private:
    std::shared_ptr<const TriangleMesh> mesh_;
    // Bullet's index view of the mesh; lives as long as the shape built on it.
    mutable btTriangleIndexVertexArray* view_ = nullptr;  // owned
};

}  // namespace eng
