// The paint shop's decals: every one loads by name as a sprite over a
// picture of its own, a shape on a transparent ground.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "content/content.h"
#include "platform/core/resources.h"
#include "platform/render/texture.h"

namespace vantrel {
namespace {

TEST(DecalsTest, EachDecalIsItsOwnShapeOnAClearGround) {
  RegisterContent();
  std::set<std::vector<uint8_t>> pictures;
  for (int i = 0; i < kDecalCount; ++i) {
    const auto sprite = Resources::Load<Sprite>(DecalName(i));
    ASSERT_NE(sprite, nullptr) << DecalName(i);
    ASSERT_NE(sprite->texture, nullptr) << DecalName(i);
    EXPECT_EQ(Resources::Load<Texture2D>(DecalName(i)), sprite->texture);
    int clear = 0, solid = 0;
    const auto& px = sprite->texture->pixels();
    for (size_t p = 3; p < px.size(); p += 4) {
      clear += px[p] == 0;
      solid += px[p] == 255;
    }
    const int total = static_cast<int>(px.size() / 4);
    // Neither an empty picture nor a filled square.
    EXPECT_GT(clear, total / 10) << DecalName(i);
    EXPECT_GT(solid, total / 10) << DecalName(i);
    EXPECT_TRUE(pictures.insert(px).second) << DecalName(i) << " repeats another decal";
  }
  EXPECT_EQ(Resources::Load<Sprite>(DecalName(kDecalCount)), nullptr);
}

}  // namespace
}  // namespace vantrel
