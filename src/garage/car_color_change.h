// CarColorChange: a stand-alone body and tire colour changer. Each colour
// gives the body's own material that stock texture; the two tire
// operations do the same for the four tires. The body and tires get
// material copies of their own, so other cars sharing a material keep
// theirs.
#pragma once

#include <memory>

#include "platform/core/object.h"

namespace vantrel {

class Texture2D;

class CarColorChange : public Component {
 public:
  Ref<Transform> Car, TireFL, TireFR, TireRL, TireRR;
  std::shared_ptr<Texture2D> StandardBlack, StandardBlue, StandardGray, StandardGreen,
      StandardLightBlue, StandardOrange, StandardPink, StandardPurple, StandardRed, StandardWhite,
      StandardYellow, TireSilver, TireBlack;

  virtual void Black() { Body(StandardBlack); }
  virtual void Blue() { Body(StandardBlue); }
  virtual void Gray() { Body(StandardGray); }
  virtual void Green() { Body(StandardGreen); }
  virtual void LightBlue() { Body(StandardLightBlue); }
  virtual void Orange() { Body(StandardOrange); }
  virtual void Pink() { Body(StandardPink); }
  virtual void Purple() { Body(StandardPurple); }
  virtual void Red() { Body(StandardRed); }
  virtual void White() { Body(StandardWhite); }
  virtual void Yellow() { Body(StandardYellow); }
  virtual void Tire_Silver() { Tires(TireSilver); }
  virtual void Tire_Black() { Tires(TireBlack); }
  virtual void Main() {}

 private:
  void Body(const std::shared_ptr<Texture2D>& texture);
  void Tires(const std::shared_ptr<Texture2D>& texture);
  static void Apply(const Ref<Transform>& target, const std::shared_ptr<Texture2D>& texture);
};

}  // namespace vantrel
