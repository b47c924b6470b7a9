#include "platform/render/jpeg.h"

#include <fcntl.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vantrel {

namespace {
// Textures keep rows from the bottom (Texture2D); a JPEG's first row is its
// top. Both directions flip through this one flag, so a picture read back
// has the rows it was written with.
constexpr int kFlags = TJFLAG_BOTTOMUP;

// Writes every byte to a new file and forces it to the disk before the
// caller renames it over the old one: after a crash either picture is
// whole, never a mix.
bool WriteAndSync(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                  std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (error) *error = "cannot write " + path.string() + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    if (error) *error = "cannot flush " + path.string() + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    if (error) *error = "cannot close " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}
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
  // Even a "warning" (a cut-off file, corrupt data) leaves grey or garbled
  // rows: such a picture is refused rather than put on a car.
  if (tjDecompress2(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), pixels.data(),
                    width, 0, height, TJPF_RGBA, kFlags) != 0) {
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
  // Encode first: a picture that cannot be encoded writes nothing at all.
  std::vector<uint8_t> bytes = EncodeJpeg(texture, quality, error);
  if (bytes.empty()) return false;
  std::filesystem::path temp = path;
  temp += ".tmp";
  std::error_code ignored;
  if (!WriteAndSync(temp, bytes, error)) {
    std::filesystem::remove(temp, ignored);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    if (error) *error = "cannot replace " + path.string() + ": " + ec.message();
    std::filesystem::remove(temp, ignored);
    return false;
  }
  return true;
}

}  // namespace vantrel
