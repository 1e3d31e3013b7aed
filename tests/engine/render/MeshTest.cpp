/*
 * Checks that a mesh copies, validates, measures and clears its vertex data and submesh triangles,
 * and that the primitive builders give meshes with the right winding and size. The mesh tests
 * start from one hand-made fixture with seven vertices and two submeshes, so the expected indices
 * and bounds can be read off its position list. The builder test runs one set of geometric checks
 * over a table of shapes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "tests/support/LogCapture.h"

namespace eng {
namespace {

// Vertices 0-3 form a unit quad and 4-6 a separate triangle to its right, all at z = 0. The
// per-vertex arrays have seven entries to match the positions; the bind poses are counted per bone
// instead.
Mesh TwoSubmeshQuad() {
    Mesh m("Quads");
    m.setPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}});
    m.setNormals(std::vector<Vec3>(7, Vec3::back()));
    m.setUvs(std::vector<Vec2>(7, Vec2{0.5f, 0.5f}));
    m.setUvs2(std::vector<Vec2>(7, Vec2{0.25f, 0.75f}));
    m.setColors(std::vector<Color>(7, Color::red()));
    m.setBoneWeights(std::vector<BoneWeight>(7, BoneWeight::Single(1)));
    m.setBindPoses({Mat4::Identity(), Mat4::Translate({0, -1, 0})});
    m.setBlendShapes({{"Smile", std::vector<Vec3>(7, Vec3::up())}});
    m.setSubMeshCount(2);
    m.SetTriangles({0, 2, 1, 0, 3, 2}, 0);
    m.SetTriangles({4, 6, 5}, 1);
    return m;
}

TEST(Mesh, CopyKeepsEveryAttributeAndIsIndependent) {
    Mesh a = TwoSubmeshQuad();
    Mesh b = a;
    EXPECT_EQ(b.positions(), a.positions());
    EXPECT_EQ(b.uvs2(), a.uvs2());
    EXPECT_EQ(b.colors(), a.colors());
    EXPECT_EQ(b.boneWeights(), a.boneWeights());
    EXPECT_EQ(b.bindPoses(), a.bindPoses());
    EXPECT_EQ(b.blendShapes(), a.blendShapes());
    ASSERT_EQ(b.subMeshCount(), 2);
    EXPECT_EQ(b.GetTriangles(0), a.GetTriangles(0));
    // Emptying a submesh of the copy must leave the original's six indices alone. The equality
    // checks above would also pass if both meshes shared one index buffer.
    b.SetTriangles({}, 0);
    EXPECT_EQ(a.GetTriangles(0).size(), 6u);
}

TEST(Mesh, SubmeshTrianglesRoundTripWithBaseVertexApplied) {
    Mesh m = TwoSubmeshQuad();
    // The indices count from base vertex 4, so 0, 2, 1 stand for 4, 6, 5, the same triangle the
    // fixture had there.
    ASSERT_TRUE(m.SetTriangles({0, 2, 1}, 1, true, 4));
    // Reading applies the base vertex; writing what was read gives base 0 and the same triangles.
    std::vector<uint16_t> read = m.GetTriangles(1);
    EXPECT_EQ(read, (std::vector<uint16_t>{4, 6, 5}));
    ASSERT_TRUE(m.SetTriangles(read, 1));
    EXPECT_EQ(m.baseVertex(1), 0);
    EXPECT_EQ(m.GetTriangles(1), read);
    // Bounds follow the vertices the triangles use (the quad and the second triangle).
    EXPECT_EQ(m.bounds().min(), (Vec3{0, 0, 0}));
    EXPECT_EQ(m.bounds().max(), (Vec3{3, 1, 0}));
    // Vertices 4-6 stay in the position list, but no triangle uses them any more, so the largest x
    // falls from 3 to 1.
    ASSERT_TRUE(m.SetTriangles({}, 1));
    EXPECT_EQ(m.bounds().max(), (Vec3{1, 1, 0}));
}

TEST(Mesh, BadTrianglesAreRefusedWithOneLineAndChangeNothing) {
    test::LogCapture log;
    Mesh m = TwoSubmeshQuad();
    const auto before = m.GetTriangles(0);
    // Index 7 is one past the last vertex, 6; two indices make no triangle; submesh 5 does not
    // exist. Each refusal returns false and logs one line, compared below in call order.
    EXPECT_FALSE(m.SetTriangles({0, 1, 7}, 0));
    EXPECT_FALSE(m.SetTriangles({0, 1}, 0));
    EXPECT_FALSE(m.SetTriangles({0, 1, 2}, 5));
    EXPECT_EQ(m.GetTriangles(0), before);
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0], "Mesh 'Quads': triangle index 7 of submesh 0 is outside its 7 vertices");
    EXPECT_EQ(log.lines()[1], "Mesh 'Quads': 2 triangle indices for submesh 0 are not a multiple of 3");
    EXPECT_EQ(log.lines()[2], "Mesh 'Quads': no submesh 5 (it has 2)");
    EXPECT_TRUE(m.GetTriangles(9).empty());
}

TEST(Mesh, ClearEmptiesEverythingAndRecalculatedNormalsFaceTheWindingSide) {
    Mesh m = TwoSubmeshQuad();
    // Emptied first, so the check cannot pass on normals left over from the fixture. The first
    // triangle has the edges (1, 1, 0) and (1, 0, 0), whose cross product is (0, 0, -1).
    m.setNormals({});
    m.RecalculateNormals();
    // Triangle (0, 2, 1) of the quad at z = 0: Cross(p2 - p0, p1 - p0) points to -z.
    EXPECT_NEAR(m.normals()[0].z, -1.0f, 1e-6f);
    m.Clear();
    EXPECT_EQ(m.vertexCount(), 0);
    EXPECT_EQ(m.subMeshCount(), 0);
    EXPECT_TRUE(m.bindPoses().empty());
}

struct BuilderCase {
    const char* name;
    std::function<Mesh()> build;
    Vec3 size;
};

TEST(MeshBuilder, PrimitivesAreClosedOutwardFacingAndSized) {
    // The expected sizes are full extents, not half ones: a radius of 0.5 gives a width of 1, and
    // the capsule's 2.0 is its whole height with the caps included.
    const BuilderCase cases[] = {
        {"Box",
         [] {
             return MeshBuilder::Box({1, 2, 3});
         },
         {1, 2, 3}},
        {"Sphere", [] { return MeshBuilder::Sphere(0.5f); }, {1, 1, 1}},
        {"Capsule", [] { return MeshBuilder::Capsule(0.5f, 2.0f); }, {1, 2, 1}},
        {"Cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2.0f); }, {1, 2, 1}},
        {"Cone", [] { return MeshBuilder::Cone(0.5f, 1.0f); }, {1, 1, 1}},
        {"Plane", [] { return MeshBuilder::Plane(4, 6, 3); }, {4, 0, 6}},
        {"Octahedron", [] { return MeshBuilder::Octahedron(0.5f); }, {1, 1, 1}},
    };
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = c.build();
        ASSERT_GT(m.vertexCount(), 0);
        ASSERT_EQ(m.normals().size(), m.positions().size());
        ASSERT_EQ(m.uvs().size(), m.positions().size());
        auto tris = m.GetTriangles(0);
        ASSERT_GT(tris.size(), 0u);
        for (size_t t = 0; t < tris.size(); t += 3) {
            const Vec3 &a = m.positions()[tris[t]], &b = m.positions()[tris[t + 1]],
                       &d = m.positions()[tris[t + 2]];
            // The index order decides the sign of this product, so comparing it with the summed
            // vertex normals tests the winding. It is not normalized, as only the sign counts. A
            // triangle without area gives zero and fails the strict comparison too.
            Vec3 face = Vec3::Cross(b - a, d - a);
            Vec3 n = m.normals()[tris[t]] + m.normals()[tris[t + 1]] + m.normals()[tris[t + 2]];
            ASSERT_GT(Vec3::Dot(face, n), 0.0f) << "triangle " << t / 3 << " faces inward";
            // Outward from the centre too (for the closed shapes; the plane's centre lies in it).
            if (c.size.y > 0) {
                // The sum of the corners points from the origin to the triangle's middle, so this
                // takes the origin as the centre of the shape.
                ASSERT_GE(Vec3::Dot(face, a + b + d), 0.0f);
            }
        }
        Vec3 size = m.bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
    }
}

}  // namespace
}  // namespace eng
