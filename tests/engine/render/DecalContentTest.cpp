// Decals in content files: a template's mark reads its colour, size, height and texture by name.
#include <gtest/gtest.h>

#include "engine/assets/AssetLibrary.h"
#include "engine/render/Decal.h"
#include "engine/render/Texture.h"
#include "engine/scene/ObjectTemplate.h"

namespace eng {
namespace {

// The template text is inline, but the texture it names is loaded from the fixtures folder, so
// textures/Checker.png has to exist there.
TEST(DecalContent, ATemplateReadsItsDecal) {
    AssetLibrary library{std::string(ARENA_SOURCE_DIR) + "/tests/engine/assets/fixtures"};
    const Json file = Json::parse(R"({"kind": "template", "root": {"name": "Scorch", "components": [
        {"type": "Decal", "fields": {"color": [0.1, 0.2, 0.3, 0.5], "size": 4, "heightOffset": 0.05,
                                     "texture": {"asset": "textures/Checker.png"}}}]}})");
    TemplateRef tmpl = library.ReadTemplate(file, "templates/Scorch.json");
    // Stops here on failure and prints the library's last error, since the lines below dereference
    // the template.
    ASSERT_TRUE(tmpl) << library.lastError().ToString();
    const Decal* decal = tmpl->root().GetComponent<Decal>();
    ASSERT_NE(decal, nullptr);
    EXPECT_EQ(decal->color, (Color{0.1f, 0.2f, 0.3f, 0.5f}));
    EXPECT_FLOAT_EQ(decal->size, 4);
    EXPECT_FLOAT_EQ(decal->heightOffset, 0.05f);
    ASSERT_TRUE(decal->texture);
    // Compares pointers and not contents: the decal and a later Load of the same path must share
    // one texture object.
    EXPECT_EQ(decal->texture.get(), library.Load<Texture>("textures/Checker.png").get());
}

}  // namespace
}  // namespace eng
