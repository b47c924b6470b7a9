// ScratchFolder: a new, empty folder under the system's temporary folder,
// removed with everything in it when the ScratchFolder goes.
//
// Threading: any thread; one owner.
#pragma once

#include <filesystem>
#include <string>

namespace vantrel {

class ScratchFolder {
 public:
  // Makes "<temp>/<prefix>-XXXXXX"; on failure path() is empty and error()
  // says why.
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path path_;
  std::string error_;
};

}  // namespace vantrel
