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

// Decodes JPEG bytes into an RGBA texture of the image's own size, rows
// flipped into the texture's bottom-up order. A picture that decodes only in
// part (cut off, corrupt) is an error too: no texture.
[[nodiscard]] JpegResult DecodeJpeg(const std::vector<uint8_t>& bytes,
                                    const std::string& name = "");
// Reads and decodes a file; a missing or unreadable file is an error too.
[[nodiscard]] JpegResult LoadJpegFile(const std::filesystem::path& path);

// Encodes a texture as RGB (alpha dropped), its top row first. Empty on
// failure, with `error` set.
std::vector<uint8_t> EncodeJpeg(const Texture2D& texture, int quality,
                                std::string* error = nullptr);
// Encodes in memory, writes `<path>.tmp`, forces it to the disk and renames
// it over `path`, so a crash never leaves a half-written picture where a good
// one was. On any failure (nothing encoded, the write, the rename) the old
// file stays as it was and no temporary is left; false with `error` set.
[[nodiscard]] bool SaveJpegFile(const Texture2D& texture, const std::filesystem::path& path,
                                int quality, std::string* error = nullptr);

}  // namespace vantrel
