// PNG files of RGBA pictures (screenshots, render-texture dumps): 8-bit
// RGBA, no interlace, each row filtered "Up" or "None", deflated by zlib.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {

// Encodes width x height RGBA pixels (4 bytes each). `bottomUp` says the
// first row in `rgba` is the bottom of the picture (OpenGL read-back and
// Texture2D order); PNG rows run from the top, so such rows are flipped.
// Empty when the size is not positive or `rgba` is too short.
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba, size_t size,
                               bool bottomUp);

// Writes the encoding to `path`; false, with `error` set, when it cannot.
[[nodiscard]] bool WritePngFile(const std::filesystem::path& path, int width, int height,
                                const std::vector<uint8_t>& rgba, bool bottomUp,
                                std::string* error = nullptr);

}  // namespace vantrel
