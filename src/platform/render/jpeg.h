// JPEG files for textures: decode into a Texture2D, encode one at a quality
// (the painted car bodies use 75). On libjpeg-turbo's TurboJPEG API.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace vantrel {

struct JpegResult {
  std::shared_ptr<Texture2D> texture;  // null on failure
  std::string error;                   // why it failed
};

// Decodes JPEG bytes into an RGBA texture of the image's own size.
[[nodiscard]] JpegResult DecodeJpeg(const std::vector<uint8_t>& bytes,
                                    const std::string& name = "");
// Reads and decodes a file; a missing or unreadable file is an error too.
[[nodiscard]] JpegResult LoadJpegFile(const std::filesystem::path& path);

// Encodes a texture (alpha dropped). Empty on failure, with `error` set.
std::vector<uint8_t> EncodeJpeg(const Texture2D& texture, int quality,
                                std::string* error = nullptr);
// Writes through a temporary file and a rename, so a crash never leaves a
// half-written picture where a good one was. False with `error` set on failure.
[[nodiscard]] bool SaveJpegFile(const Texture2D& texture, const std::filesystem::path& path,
                                int quality, std::string* error = nullptr);

}  // namespace vantrel
