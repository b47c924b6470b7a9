// The desktop's store-page opener hands the URI to the handler found on
// PATH as one untouched argument: a stand-in xdg-open records what it got.
#include "desktop/system_uri_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

class SystemUriOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vantrel-opener-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The stand-in writes its arguments, one per line, and nothing else.
    const fs::path fake = dir_ / "xdg-open";
    std::ofstream(fake) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                        << (dir_ / "args.tmp").string() << "\"\nmv \""
                        << (dir_ / "args.tmp").string() << "\" \"" << (dir_ / "args").string()
                        << "\"\n";
    ::chmod(fake.c_str(), 0755);
    if (const char* path = std::getenv("PATH")) oldPath_ = path;
    ::setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    fs::remove_all(dir_);
  }
  // What the stand-in got, once it has run (it runs detached).
  std::string Received() {
    const fs::path args = dir_ / "args";
    for (int i = 0; i < 500 && !fs::exists(args); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(args);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
  std::string oldPath_;
};

TEST_F(SystemUriOpenerTest, TheUriReachesTheHandlerAsOneArgumentNoShellReadsIt) {
  const bool scripted = false;
  SystemUriOpener opener(scripted);
  // Shell syntax in a URI stays text: nothing may run it.
  const fs::path marker = dir_ / "ran";
  const std::string uri = "market://details?id=com.tamsel.VantrelDrive&x=$(touch${IFS}" +
                          marker.string() + ")';touch${IFS}" + marker.string() + "'";
  ASSERT_TRUE(opener.OpenUri(uri));
  EXPECT_EQ(Received(), uri + "\n");
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(SystemUriOpenerTest, AScriptedRunAndABadUriStartNothing) {
  bool scripted = true;
  SystemUriOpener opener(scripted);
  EXPECT_TRUE(opener.OpenUri("market://details?id=x")) << "recorded, as if opened";
  scripted = false;
  EXPECT_FALSE(opener.OpenUri("market://details?id=a b"));
  EXPECT_FALSE(opener.OpenUri(""));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(dir_ / "args"));
}

}  // namespace
}  // namespace vantrel
