// Fuzzes the JPEG decoder of the textures (the painted car bodies are
// stored as JPEG files the player's device keeps). A picture it accepts
// must fill a texture of its own size, and a small one must survive being
// encoded again as the game saves it and decoded back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/render/jpeg.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Re-encoding costs far more than decoding; small pictures already reach
// every path of the encoder.
constexpr int kMaxReencodedPixels = 64 * 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const vantrel::JpegResult result = vantrel::DecodeJpeg(bytes, "fuzz");
  if (!result.texture) {
    Require(!result.error.empty());
    return 0;
  }
  const vantrel::Texture2D& texture = *result.texture;
  Require(texture.width() > 0 && texture.height() > 0);
  Require(texture.pixels().size() ==
          static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height()) * 4);
  if (texture.width() * texture.height() <= kMaxReencodedPixels) {
    const std::vector<uint8_t> again = vantrel::EncodeJpeg(texture, 75);
    Require(!again.empty());
    const vantrel::JpegResult back = vantrel::DecodeJpeg(again, "again");
    Require(back.texture != nullptr);
    Require(back.texture->width() == texture.width() && back.texture->height() == texture.height());
  }
  return 0;
}
