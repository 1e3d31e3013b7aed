// The toolkit's template file: every object component of the toolkit wired together, loaded from
// content, run, and written back unchanged.
#include <gtest/gtest.h>

#include <fstream>

#include "avatar/objects/CollisionHealthController.h"
#include "avatar/objects/ManagerSimulationPhysics.h"
#include "avatar/objects/ObjectHealthController.h"
#include "avatar/objects/ObjectStateController.h"
#include "avatar/objects/ObjectTimerController.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ContentWriter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Time.h"
#include "tests/avatar/objects/ObjectTestSupport.h"
#include "tests/support/TestScene.h"

namespace {

class ObjectToolkitTemplateTest : public ::testing::Test {
protected:
    void SetUp() override { avatar_test::RegisterTypes(); }
    eng::test::TestScene scene;
    eng::AssetLibrary library;
};

TEST_F(ObjectToolkitTemplateTest, LoadsRunsAndWritesBackUnchanged) {
    const char* path = "avatar/ObjectToolkit.json";
    eng::TemplateRef tmpl = library.LoadTemplate(path);
    ASSERT_NE(tmpl, nullptr) << library.lastError().ToString();
    eng::Json file;
    ASSERT_TRUE(library.ReadJson(path, file));
    eng::ContentError error;
    std::optional<eng::Json> written = eng::ContentWriter::WriteTemplate(*tmpl, library, &error);
    ASSERT_TRUE(written) << error.ToString();
    if (const char* out = std::getenv("AVATAR_TEMPLATE_OUT")) std::ofstream(out) << written->dump(1);
    EXPECT_EQ(written->dump(1), file.dump(1));

    eng::SceneObject* root = scene.engine().Instantiate(*tmpl);
    ASSERT_NE(root, nullptr);
    scene.StepSeconds(3.0f);
    EXPECT_TRUE(scene.log().lines().empty()) << scene.log().lines()[0];
    EXPECT_FALSE(eng::PhysicsWorld::Get().autoSimulation());
    EXPECT_EQ(eng::Time::targetFrameRate(), 60);
    // The crate fell onto the metal floor: its contact sensor reported the material and the spawner
    // made a spark.
    eng::Transform* crate = root->transform().Find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_LT(crate->position().y, 1.0f);
    EXPECT_EQ(root->transform().Find("Spawner")->childCount(), 1);
    // The eye's cast met the crate while it was still high and took 10 from its health.
    EXPECT_FLOAT_EQ(crate->object().GetComponent<ObjectHealthController>()->health, 40.0f);
    // The lamp's timer keeps stepping its states.
    auto* lamp = root->transform().Find("Lamp")->object().GetComponent<ObjectStateController>();
    EXPECT_TRUE(lamp->object().GetComponent<ObjectTimerController>()->isRunning());
    scene.engine().Destroy(root);
    scene.Step();
    EXPECT_TRUE(eng::PhysicsWorld::Get().autoSimulation());
}

}  // namespace
