// The descriptor of one car model, shared by the showroom and the front
// end's garage: its key, display name, performance bars, body material and
// price, and the mounting points of its wheels.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class Material;
class Renderer;

class CarInfo : public Component {
 public:
  // "Car" + the car's number; names its persisted keys and its painted
  // texture file.
  std::string ID;
  std::string Name;
  float Acc100 = 50;
  float Speed100 = 50;
  float Hand100 = 50;
  // The material whose main texture is the stock body texture.
  std::shared_ptr<Material> MainTexture;
  Ref<Renderer> BodyRenderer;
  int matIndex = 0;
  Color defaultColor = Color::white();
  bool canColor = false;
  int Price = 0;
  // Front left, front right, rear left, rear right: the rear pair spins and
  // smokes in the showroom's smoke view.
  std::array<Ref<Transform>, 4> wheels;

  // The car's number: the ID from its fourth character on ("Car7" is 7);
  // 0 when the ID carries no number, so a malformed descriptor never
  // stands for a real car.
  int Number() const { return NumberOf(ID); }
  static int NumberOf(const std::string& id);
};

}  // namespace vantrel
