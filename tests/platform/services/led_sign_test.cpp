// The LED sign splits its text at the bars for renderers and tells them
// when the text changed.
#include "platform/services/led_sign.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/render.h"

namespace vantrel {
namespace {

TEST(LedSignTest, SplitsTheTextAtEveryBar) {
  struct Case {
    const char* text;
    std::vector<std::string> segments;
  } cases[] = {
      {"", {""}},
      {"Docker Track", {"Docker Track"}},
      {"LAP|1/2", {"LAP", "1/2"}},
      {"Finish!", {"Finish!"}},
      {"|a||b|", {"", "a", "", "b", ""}},
  };
  Engine engine;
  auto* sign = GameObject::Create("Sign")->AddComponent<LedSign>();
  for (const Case& c : cases) {
    sign->SetText(c.text);
    EXPECT_EQ(sign->text(), c.text);
    EXPECT_EQ(sign->segments(), c.segments) << c.text;
  }
}

TEST(LedSignTest, CountsOnlyRealChangesAndBuildsItsBoardOnce) {
  Engine engine;
  GameObject* go = GameObject::Create("Sign");
  auto* sign = go->AddComponent<LedSign>();
  const uint64_t start = sign->version();
  sign->SetText("LAP|1/2");
  sign->SetText("LAP|1/2");
  EXPECT_EQ(sign->version(), start + 1);
  sign->SetText("Finish!");
  EXPECT_EQ(sign->version(), start + 2);
  ASSERT_NE(go->transform().Find("Board"), nullptr);
  EXPECT_NE(go->transform().Find("Board")->GetComponent<MeshFilter>()->mesh, nullptr);
  go->AddComponent<LedSign>();  // a second sign on the object adds no second board
  EXPECT_EQ(go->transform().childCount(), 1);
}

}  // namespace
}  // namespace vantrel
