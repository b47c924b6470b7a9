// The store-page service: what it hands to the system and what it refuses.
#include "platform/services/store_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace vantrel {
namespace {

// Stands in for the system's opener and notes what it is handed, so a test can compare that with
// the service's own record of accepted requests.
struct RecordingOpener : StorePageOpener {
  bool OpenUri(const std::string& uri) override {
    seen.push_back(uri);
    return true;
  }
  std::vector<std::string> seen;
};

TEST(StorePageTest, OnlyAPlainUriReachesTheOpenerAndEveryOneIsRecorded) {
  Engine engine;
  StorePage& page = engine.service<StorePage>();
  RecordingOpener opener;
  page.SetOpener(&opener);
  struct Case {
    std::string uri;
    bool accepted;
  };
  const Case cases[] = {{"market://details?id=com.tamsel.VantrelDrive", true},
                        {"", false},
                        {"market://details?id=a b", false},
                        {"market://details?id=a;\nrm", false},
                        {"details?id=x", false},
                        {"market://" + std::string(StorePage::kMaxUriLength, 'a'), false}};
  for (const Case& c : cases) EXPECT_EQ(page.Open(c.uri), c.accepted) << c.uri;
  ASSERT_EQ(opener.seen.size(), 1u);
  EXPECT_EQ(page.TakeOpened(), opener.seen);
  // Without an opener (headless) the request is still recorded.
  page.SetOpener(nullptr);
  EXPECT_FALSE(page.Open(cases[0].uri));
  // One entry rather than two: the earlier TakeOpened() emptied the record. Open returned false
  // here, yet the request was noted.
  EXPECT_EQ(page.TakeOpened().size(), 1u);
}

}  // namespace
}  // namespace vantrel
