// The paintable body of the player's cars: a texture layout in which no two
// faces share texture space, a paint collider whose rays land on that
// layout, a painted picture that reaches the body and not the glass, and a
// paint collider the car's own physics never notices.
#include "content/car_body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "car/car_info_in_game.h"
#include "content/content.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "platform/render/jpeg.h"
#include "platform/render/renderer.h"
#include "state/vehicle_rules.h"

namespace vantrel {
namespace {

// Tests the car body at two levels. The layout tests read GetCarBody alone and compare its faces
// and their texture islands. The CarBodyTest cases spawn real cars in an engine and check rays,
// materials and driving. Fresh() replaces the engine between cars or runs, so nothing carries
// over, and Run() advances it in fixed steps of this length. Tests that look at the paint call
// UseDataDir() before they make a car, so that its picture is looked up in a folder of their own.
constexpr float kStep = 0.02f;

// Compares the channels one by one and leaves alpha out.
bool Near(Color a, Color b, float tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

TEST(CarBodyLayoutTest, IslandsOfEveryCarStayApartInsideTheTexture) {
  // The gutter in texture coordinates, where the whole texture is 1 wide. The checks below ask for
  // 99% of it, which leaves room for float rounding.
  const float gutter = static_cast<float>(kCarBodyGutterTexels) / kCarBodyTextureSize;
  for (int car = 1; car <= kCarCount; ++car) {
    const CarBody& body = GetCarBody(car);
    ASSERT_GE(body.faces.size(), 12u) << "car " << car;
    // Negative means not set yet: the first face gives the scale, and the others must match it
    // within 1% in both directions.
    float scale = -1;
    for (size_t i = 0; i < body.faces.size(); ++i) {
      const CarBodyFace& a = body.faces[i];
      EXPECT_GE(a.island.xMin(), gutter * 0.99f) << a.name;
      EXPECT_GE(a.island.yMin(), gutter * 0.99f) << a.name;
      EXPECT_LE(a.island.xMax(), 1 - gutter * 0.99f) << a.name;
      EXPECT_LE(a.island.yMax(), 1 - gutter * 0.99f) << a.name;
      // One texel covers the same patch of car on every face.
      const float s = a.island.width / a.sizeM.x;
      if (scale < 0) scale = s;
      EXPECT_NEAR(s, scale, scale * 0.01f) << a.name;
      EXPECT_NEAR(a.island.height / a.sizeM.y, scale, scale * 0.01f) << a.name;
      // Starting after i visits each pair once. Two islands are apart when a gutter fits between
      // them on at least one of the four sides.
      for (size_t j = i + 1; j < body.faces.size(); ++j) {
        const Rect& b = body.faces[j].island;
        const bool apart = a.island.xMax() + gutter * 0.99f <= b.xMin() ||
                           b.xMax() + gutter * 0.99f <= a.island.xMin() ||
                           a.island.yMax() + gutter * 0.99f <= b.yMin() ||
                           b.yMax() + gutter * 0.99f <= a.island.yMin();
        EXPECT_TRUE(apart) << "car " << car << ": " << a.name << " and " << body.faces[j].name;
      }
    }
    // The layout uses the texture well: a dab is not needlessly coarse.
    EXPECT_GT(scale * kCarBodyTextureSize, 150) << "texels per metre, car " << car;
  }
}

TEST(CarBodyLayoutTest, TheSurfacesAPlayerPaintsHaveIslands) {
  std::set<std::string> names;
  // A face's name is its part followed by the direction it looks in, so "middle +X" is one side of
  // the middle part.
  for (const CarBodyFace& f : GetCarBody(1).faces) names.insert(f.name);
  for (const char* expected : {"hood +Y", "trunk +Y", "roof +Y", "middle +X", "middle -X",
                               "hood +Z", "trunk -Z", "front bumper +Z", "rear bumper -Z"})
    EXPECT_EQ(names.count(expected), 1u) << expected;
  // Under the car and inside other parts nothing is seen, so nothing is laid out.
  for (const char* hidden : {"middle +Y", "middle -Y", "roof -Y", "hood -Z"})
    EXPECT_EQ(names.count(hidden), 0u) << hidden;
}

class CarBodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterContent();
    Fresh();
  }
  void TearDown() override {
    // The engine goes first, so nothing in it can still use the folder being removed. An empty
    // path means the test never asked for a folder.
    engine.reset();
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
  }
  void Fresh() {
    // Without this reset, make_unique would build the new engine while the old one still existed,
    // as assignment destroys the old one last.
    engine.reset();
    engine = std::make_unique<Engine>();
    VehicleBehaviour::SetGlobalPreset(GameVehicle::kDriftPreset);
  }
  GameObject* Car(int number, Vector3 at, Quaternion turn = Quaternion::identity()) {
    GameObject* car = Resources::Instantiate("car/Car" + std::to_string(number), at, turn);
    EXPECT_NE(car, nullptr);
    return car;
  }
  void UseDataDir() {
    // The test's name is part of the folder's name, so two tests running side by side do not share
    // pictures.
    dataDir =
        std::filesystem::temp_directory_path() /
        ("vantrel-car-body-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dataDir);
    Application::setPersistentDataPath(dataDir);
  }
  void Run(float seconds) {
    // Rounding keeps the frame count right when the float division falls just short: 0.5 s must
    // give 25 steps, not 24.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i)
      engine->RunFrame(kStep);
  }
  // A flat road that rays meet exactly.
  void Ground() {
    GameObject* go = GameObject::Create("Ground");
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-2000, 0, -2000}, {-2000, 0, 2000}, {2000, 0, 2000}, {2000, 0, -2000}};
    // Both triangles are wound the same way, so the ground faces up as a whole.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateBounds();
    go->AddComponent<MeshCollider>()->setSharedMesh(mesh);
  }

  std::unique_ptr<Engine> engine;
  std::filesystem::path dataDir;
};

TEST_F(CarBodyTest, RaysAtEachPaintedFaceLandInItsIsland) {
  for (int number : {1, 4, 10}) {
    Fresh();
    // Turned and moved, so that the collider must follow the car's pose.
    GameObject* car = Car(number, {12, 3, -7}, Quaternion::Euler(0, 35, 0));
    const Transform& t = car->transform();
    // Holds the coordinates hit on this car. Two faces giving the same pair would be painted
    // together.
    std::set<std::pair<float, float>> seen;
    for (const CarBodyFace& face : GetCarBody(number).faces) {
      const Vector3 at = t.TransformPoint(face.center);
      const Vector3 out = t.TransformDirection(face.normal);
      RaycastHit hit;
      // The ray starts 3 m outside the face and goes back along its normal, so it should hit the
      // centre at distance 3. The mask admits the paint layer alone, which keeps other colliders
      // out of its way.
      ASSERT_TRUE(Physics::Raycast(at + out * 3, -out, hit, 5, 1 << kPaintBodyLayer)) << face.name;
      ASSERT_NE(hit.collider, nullptr);
      EXPECT_EQ(hit.collider->gameObject().name(), "PaintBody") << face.name;
      EXPECT_NE(dynamic_cast<MeshCollider*>(hit.collider), nullptr) << face.name;
      EXPECT_NEAR(hit.distance, 3, 1e-3f) << face.name;
      const Vector2 uv = hit.textureCoord;
      const Rect& r = face.island;
      // The face's centre must map to its island's centre, within 1% of the island's size.
      EXPECT_NEAR(uv.x, r.center().x, r.width * 0.01f) << face.name;
      EXPECT_NEAR(uv.y, r.center().y, r.height * 0.01f) << face.name;
      EXPECT_TRUE(seen.insert({uv.x, uv.y}).second) << face.name << " shares a coordinate";
    }
  }
}

TEST_F(CarBodyTest, UnpaintedCarWearsItsLiveryInTheLayout) {
  // The folder is new and holds no picture, so the car has to fall back on its stock paint.
  UseDataDir();
  GameObject* car = Car(3, {0, 1, 0});
  Run(kStep);
  auto* renderer = car->GetComponent<MeshRenderer>();
  ASSERT_EQ(renderer->materials.size(), 2u);
  const CarBody& body = GetCarBody(3);
  // Compares pointers: the car uses the shared stock texture itself, not a copy.
  ASSERT_EQ(renderer->materials[0]->mainTexture, body.paint);
  EXPECT_EQ(renderer->mesh()->subMeshCount(), 2);
  // Car 3 is white with blue door panels and roof.
  const Color white{0.92f, 0.92f, 0.94f, 1}, blue{0.10f, 0.25f, 0.65f, 1};
  const auto at = [&](const char* name) {
    // Reads the texel at the centre of the named face's island. An unknown name fails the test and
    // gives a default colour.
    for (const CarBodyFace& f : body.faces)
      if (f.name == name)
        return body.paint->GetPixel(static_cast<int>(f.island.center().x * kCarBodyTextureSize),
                                    static_cast<int>(f.island.center().y * kCarBodyTextureSize));
    ADD_FAILURE() << "no face " << name;
    return Color();
  };
  EXPECT_TRUE(Near(at("hood +Y"), white, 0.01f));
  EXPECT_TRUE(Near(at("middle +X"), blue, 0.01f));  // the doors
  EXPECT_TRUE(Near(at("roof +Y"), blue, 0.01f));
  EXPECT_TRUE(Near(at("trunk -X"), white, 0.01f));
}

TEST_F(CarBodyTest, PaintedPictureGoesOnTheBodyAndNotOnTheGlass) {
  UseDataDir();
  Texture2D picture(64, 64);
  picture.Fill({0.9f, 0.1f, 0.1f, 1});
  // The picture must be on disk before the car is made. One flat colour keeps the JPEG loss small,
  // and the tolerance of 0.05 below allows for what remains.
  ASSERT_TRUE(SaveJpegFile(picture, dataDir / "Car3.jpg", 75));
  GameObject* car = Car(3, {0, 1, 0});
  Run(kStep);
  auto* renderer = car->GetComponent<MeshRenderer>();
  auto* info = car->GetComponent<CarInfoInGame>();
  ASSERT_EQ(info->matIndex, 0);
  ASSERT_EQ(info->BodyRenderer.get(), renderer);
  const auto& painted = renderer->materials[0]->mainTexture;
  ASSERT_NE(painted, nullptr);
  EXPECT_NE(painted, GetCarBody(3).paint);
  EXPECT_EQ(painted->width(), 64);
  EXPECT_TRUE(Near(painted->GetPixel(32, 32), {0.9f, 0.1f, 0.1f, 1}, 0.05f));
  // Material 1 is the glass, which must stay without a texture.
  EXPECT_EQ(renderer->materials[1]->mainTexture, nullptr);
  // Another car keeps its stock paint.
  GameObject* other = Car(4, {10, 1, 0});
  Run(kStep);
  EXPECT_EQ(other->GetComponent<MeshRenderer>()->materials[0]->mainTexture, GetCarBody(4).paint);
}

TEST_F(CarBodyTest, CarPhysicsNeverMeetsThePaintLayer) {
  // The same run with and without the paint collider: the car goes exactly
  // the same way, so neither its wheels nor its body notice it.
  std::pair<Vector3, Quaternion> ends[2];
  for (int withPaint = 0; withPaint < 2; ++withPaint) {
    Fresh();
    Ground();
    GameObject* car = Car(1, {0, 0.8f, 0});
    EXPECT_EQ(car->GetComponent<VehicleController>()->wheelLayerMask & (1 << kPaintBodyLayer), 0);
    for (int layer = 0; layer < 32; ++layer)
      EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kPaintBodyLayer, layer)) << layer;
    Transform* paint = car->transform().Find("PaintBody");
    ASSERT_NE(paint, nullptr);
    // The collider exists in both runs and is merely switched off in the first, so the cars are
    // otherwise built alike.
    paint->gameObject().SetActive(withPaint == 1);
    // Lets the car settle on its wheels before the handbrake is released.
    Run(0.5f);
    auto* controller = car->GetComponent<VehicleController>();
    controller->setHandbrakeInput(0);
    controller->setGasInput(1);
    controller->setSteerInput(0.6f);
    Run(3);
    ends[withPaint] = {car->transform().position(), car->transform().rotation()};
  }
  EXPECT_LT(Vector3::Distance(ends[0].first, ends[1].first), 1e-3f);
  // A dot product of 0.99999 is a turn of about half a degree.
  EXPECT_GT(Quaternion::Dot(ends[0].second, ends[1].second), 0.99999f);
  // Two cars that stood still would also end alike, so the run must have gone more than 5 m.
  EXPECT_GT(Vector3::Distance(ends[1].first, Vector3(0, 0.8f, 0)), 5) << "the car never drove";
}

}  // namespace
}  // namespace vantrel
