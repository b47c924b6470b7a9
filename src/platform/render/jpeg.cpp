#include "platform/render/jpeg.h"

#include <turbojpeg.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace vantrel {

namespace {
// Textures keep rows from the bottom; JPEG rows run from the top.
constexpr int kFlags = TJFLAG_BOTTOMUP;
}  // namespace

JpegResult DecodeJpeg(const std::vector<uint8_t>& bytes, const std::string& name) {
  JpegResult result;
  if (bytes.empty()) {
    result.error = "empty file";
    return result;
  }
  tjhandle handle = tjInitDecompress();
  if (!handle) {
    result.error = "cannot start the JPEG decoder";
    return result;
  }
  int width = 0, height = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), &width,
                          &height, &subsamp, &colorspace) != 0) {
    result.error = std::string("not a JPEG picture: ") + tjGetErrorStr2(handle);
    tjDestroy(handle);
    return result;
  }
  // A picture this large is not a car texture; refuse it rather than
  // allocate gigabytes.
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    result.error = "picture size out of range";
    tjDestroy(handle);
    return result;
  }
  auto texture = std::make_shared<Texture2D>(width, height, name);
  auto& pixels = texture->mutablePixels();
  if (tjDecompress2(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), pixels.data(),
                    width, 0, height, TJPF_RGBA, kFlags) != 0 &&
      tjGetErrorCode(handle) == TJERR_FATAL) {
    result.error = std::string("cannot decode the picture: ") + tjGetErrorStr2(handle);
    tjDestroy(handle);
    return result;
  }
  tjDestroy(handle);
  result.texture = std::move(texture);
  return result;
}

JpegResult LoadJpegFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {nullptr, "cannot read " + path.string()};
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  JpegResult result = DecodeJpeg(bytes, path.stem().string());
  if (!result.texture) result.error = path.string() + ": " + result.error;
  return result;
}

std::vector<uint8_t> EncodeJpeg(const Texture2D& texture, int quality, std::string* error) {
  tjhandle handle = tjInitCompress();
  if (!handle) {
    if (error) *error = "cannot start the JPEG encoder";
    return {};
  }
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(handle, texture.pixels().data(), texture.width(), 0, texture.height(),
                             TJPF_RGBA, &out, &size, TJSAMP_420, quality, kFlags);
  std::vector<uint8_t> bytes;
  if (rc == 0) {
    bytes.assign(out, out + size);
  } else if (error) {
    *error = std::string("cannot encode the picture: ") + tjGetErrorStr2(handle);
  }
  tjFree(out);
  tjDestroy(handle);
  return bytes;
}

bool SaveJpegFile(const Texture2D& texture, const std::filesystem::path& path, int quality,
                  std::string* error) {
  std::vector<uint8_t> bytes = EncodeJpeg(texture, quality, error);
  if (bytes.empty()) return false;
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      if (error) *error = "cannot write " + temp.string();
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    if (error) *error = "cannot replace " + path.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace vantrel
