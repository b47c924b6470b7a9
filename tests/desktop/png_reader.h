// A small PNG reader for the desktop tests: 8-bit RGBA, no interlace, any
// of the five row filters, every chunk's CRC checked. It reads what the
// game writes, independently of the writer's code.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vantrel::testing {

// Test error before using the rest: a failed decode can leave width and height set, and an unknown
// filter partway down leaves rgba filled only up to that row.
struct DecodedPng {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
  std::string error;          // empty when the file decoded
};

inline DecodedPng DecodePng(const std::vector<uint8_t>& file) {
  DecodedPng out;
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin())) {
    out.error = "no PNG signature";
    return out;
  }
  // PNG stores integers with the high byte first. The lambda checks no bounds, so the loop below
  // must know the bytes are there before it asks.
  auto u32 = [&](size_t at) {
    return (uint32_t{file[at]} << 24) | (uint32_t{file[at + 1]} << 16) |
           (uint32_t{file[at + 2]} << 8) | uint32_t{file[at + 3]};
  };
  std::vector<uint8_t> packed;
  bool ended = false;
  // A chunk is length, type, data and CRC, so 12 bytes is the smallest possible. An IHDR with its
  // 13 data bytes moves the position from 8 to 33.
  for (size_t at = 8; at + 12 <= file.size() && !ended;) {
    const uint32_t length = u32(at);
    if (at + 12 + length > file.size()) {
      out.error = "truncated chunk";
      return out;
    }
    const std::string type(file.begin() + static_cast<long>(at + 4),
                           file.begin() + static_cast<long>(at + 8));
    const uint8_t* data = file.data() + at + 8;
    // The CRC covers the type and the data but not the length field, hence the start at +4 and the
    // 4 extra bytes.
    if (crc32(0L, file.data() + at + 4, length + 4) != u32(at + 8 + length)) {
      out.error = "bad CRC in " + type;
      return out;
    }
    if (type == "IHDR") {
      out.width = static_cast<int>(u32(at + 8));
      out.height = static_cast<int>(u32(at + 12));
      // These bytes are bit depth, colour type (6 is RGBA) and interlace method.
      if (data[8] != 8 || data[9] != 6 || data[12] != 0) {
        out.error = "not 8-bit RGBA without interlace";
        return out;
      }
    } else if (type == "IDAT") {
      // The IDAT chunks are pieces of one zlib stream, cut anywhere, so they are joined before
      // inflating.
      packed.insert(packed.end(), data, data + length);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  if (!ended || out.width <= 0 || out.height <= 0) {
    out.error = "missing IHDR or IEND";
    return out;
  }
  const size_t stride = static_cast<size_t>(out.width) * 4;
  // Every row has one filter byte ahead of its pixels: a 7x5 picture has a stride of 28 and
  // inflates to 29 * 5 = 145 bytes.
  std::vector<uint8_t> raw((stride + 1) * static_cast<size_t>(out.height));
  uLongf rawSize = static_cast<uLongf>(raw.size());
  // A stream too long for the buffer makes uncompress fail; one too short shows only in rawSize.
  if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size()) {
    out.error = "IDAT does not inflate to the picture's size";
    return out;
  }
  out.rgba.assign(stride * static_cast<size_t>(out.height), 0);
  for (int y = 0; y < out.height; ++y) {
    const uint8_t filter = raw[(stride + 1) * static_cast<size_t>(y)];
    const uint8_t* in = raw.data() + (stride + 1) * static_cast<size_t>(y) + 1;
    uint8_t* row = out.rgba.data() + stride * static_cast<size_t>(y);
    const uint8_t* up = y > 0 ? row - stride : nullptr;
    for (size_t i = 0; i < stride; ++i) {
      // Left, above and above-left, each one whole pixel (4 bytes) or row away and 0 outside the
      // picture. They come from decoded output, so rows and bytes must be handled in order.
      const int a = i >= 4 ? row[i - 4] : 0, b = up ? up[i] : 0, c = (up && i >= 4) ? up[i - 4] : 0;
      int predictor = 0;
      switch (filter) {
        case 0:
          predictor = 0;
          break;
        case 1:
          predictor = a;
          break;
        case 2:
          predictor = b;
          break;
        case 3:
          predictor = (a + b) / 2;
          break;
        case 4: {
          // Paeth takes the neighbour nearest to a + b - c, ties going to a, then b. With a=10,
          // b=20, c=12, p is 18, the distances are 8, 2 and 6, and b wins.
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          predictor = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
          break;
        }
        default:
          out.error = "unknown row filter";
          return out;
      }
      // The sum wraps modulo 256, as the filters require: 250 + 10 gives 4.
      row[i] = static_cast<uint8_t>(in[i] + predictor);
    }
  }
  return out;
}

inline DecodedPng ReadPngFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    DecodedPng out;
    out.error = "cannot open " + path;
    return out;
  }
  return DecodePng(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace vantrel::testing
