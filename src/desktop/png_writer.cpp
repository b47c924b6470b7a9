/*
 * Encodes RGBA pixels as a PNG in memory with zlib and can write the result to a file. EncodePng
 * filters the rows, compresses them as one stream and wraps it in chunks, reporting failure as an
 * empty vector. WritePngFile encodes before it opens the file, so bad input does not truncate an
 * existing picture.
 */
#include "desktop/png_writer.h"

#include <zlib.h>

#include <cstring>
#include <fstream>

namespace vantrel {

namespace {
// PNG stores integers with the high byte first: 640 (0x280) becomes 00 00 02 80.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// A chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // Starts at the type, since the length field is not part of the checksum.
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
  PutU32(out, static_cast<uint32_t>(crc));
}
}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba, size_t size,
                               bool bottomUp) {
  if (width <= 0 || height <= 0 || !rgba) return {};
  const size_t stride = static_cast<size_t>(width) * 4;
  // A longer buffer is accepted and its extra bytes ignored; a shorter one would be read past its
  // end.
  if (size < stride * static_cast<size_t>(height)) return {};

  // Each row starts with its filter byte. "Up" (the difference to the row
  // above) shrinks the flat skies and panels of game pictures a lot; the
  // first row has no row above and stays unfiltered.
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<size_t>(height));
  const uint8_t* previous = nullptr;
  for (int y = 0; y < height; ++y) {
    // PNG rows run from the top, so with height 3 and bottomUp the first row written is source row
    // 2.
    const int source = bottomUp ? height - 1 - y : y;
    const uint8_t* row = rgba + stride * static_cast<size_t>(source);
    if (!previous) {
      raw.push_back(0);
      raw.insert(raw.end(), row, row + stride);
    } else {
      raw.push_back(2);
      // The difference wraps modulo 256: 5 - 10 is stored as 251, and the decoder's 251 + 10 wraps
      // back to 5. `previous` is the unfiltered source row, which is what the decoder has restored
      // by then.
      for (size_t i = 0; i < stride; ++i) raw.push_back(static_cast<uint8_t>(row[i] - previous[i]));
    }
    previous = row;
  }

  // Worst-case size for the buffer; compress2 replaces it with the real one, hence the resize
  // afterwards.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    return {};
  packed.resize(packedSize);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(width));
  PutU32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, no interlace
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

bool WritePngFile(const std::filesystem::path& path, int width, int height,
                  const std::vector<uint8_t>& rgba, bool bottomUp, std::string* error) {
  const std::vector<uint8_t> png = EncodePng(width, height, rgba.data(), rgba.size(), bottomUp);
  if (png.empty()) {
    if (error) *error = "nothing to encode";
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    if (error) *error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing flushes the buffered bytes, so a full disk may show only in the check after it.
  file.close();
  if (!file) {
    if (error) *error = "cannot finish " + path.string();
    return false;
  }
  return true;
}

}  // namespace vantrel
