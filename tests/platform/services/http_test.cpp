// The HTTP service against a server on the loopback address: what reaches
// the callback, when, and what never does.
#include "platform/services/http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "support/loopback_server.h"

namespace vantrel {
namespace {

using testing::LoopbackServer;

// Runs an engine frame by frame against a small server in the same process and checks what comes
// back. A test starts a request with Get, the callback writes into the test's locals, and frames
// run until pending() drops to zero; after that the locals are compared. The callbacks capture by
// reference, so whatever they write to has to outlive the request. The shutdown test builds its
// own engine in place of the fixture's, because it must end that engine while a transfer is under
// way.
class HttpTest : public ::testing::Test {
 protected:
  // Runs frames until nothing is pending, or gives up after `limit` of wall time.
  void RunUntilSettled(std::chrono::seconds limit = std::chrono::seconds(20)) {
    // The default limit of 20 s lies well above the service's own 5 s timeout, so a request that
    // times out still settles inside the loop.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (http.pending() > 0 && std::chrono::steady_clock::now() < until) {
      engine.RunFrame(1.0f / 60);
      // Transfers take wall time rather than frame time, so the loop gives them some between
      // frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // One request to `server` with `query`, run to its outcome.
  std::optional<HttpReply> Fetch(const std::string& url, const Http::Query& query = {}) {
    // Stays empty when no callback ran. Callers assert on that first, which separates "no outcome
    // at all" from a reply that arrived with ok set to false.
    std::optional<HttpReply> got;
    EXPECT_TRUE(http.Get(url, query, requester, [&](const HttpReply& r) { got = r; }));
    RunUntilSettled();
    return got;
  }

  // Has to be declared before http, which is bound to one of its services: members are initialized
  // in declaration order.
  Engine engine;
  Http& http = engine.service<Http>();
  GameObject* requester = GameObject::Create("requester");
};

TEST_F(HttpTest, TheReplyTextArrivesWholeOnTheMainLoop) {
  // The empty body is a case of its own: it must arrive as a success with empty text, not as an
  // error. A new server per body keeps its list of request lines at one entry.
  for (const std::string body : {"3", "3\n7", "x\n3", ""}) {
    LoopbackServer server(body);
    ASSERT_TRUE(server.started());
    std::optional<HttpReply> got;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id deliveredOn;
    ASSERT_TRUE(
        http.Get(server.url() + "/heli/version.php", {}, requester, [&](const HttpReply& r) {
          got = r;
          deliveredOn = std::this_thread::get_id();
        }));
    // No frame has run since Get, so even a transfer that has already finished must not have
    // called back yet.
    EXPECT_FALSE(got) << "delivered before any frame ran";
    RunUntilSettled();
    ASSERT_TRUE(got) << body;
    EXPECT_TRUE(got->ok) << got->error;
    EXPECT_EQ(got->text, body);
    EXPECT_EQ(deliveredOn, mainThread);
    ASSERT_EQ(server.requestLines().size(), 1u);
    // With an empty query the path goes out as given, without a trailing question mark.
    EXPECT_EQ(server.requestLines()[0], "GET /heli/version.php HTTP/1.1");
  }
}

TEST_F(HttpTest, AReplyOverTheCapIsAnErrorNotATruncatedText) {
  struct Case {
    size_t size;
    bool ok;
  };
  // The sizes sit on both sides of the boundary: exactly kMaxReplyBytes passes, one byte more
  // fails, and 65536 bytes fails by a wide margin.
  for (const Case c : {Case{Http::kMaxReplyBytes, true}, Case{Http::kMaxReplyBytes + 1, false},
                       Case{64 * 1024, false}}) {
    LoopbackServer server(std::string(c.size, '7'));
    ASSERT_TRUE(server.started());
    const std::optional<HttpReply> got = Fetch(server.url());
    ASSERT_TRUE(got) << c.size;
    EXPECT_EQ(got->ok, c.ok) << c.size << ": " << got->error;
    if (c.ok) {
      EXPECT_EQ(got->text.size(), c.size);
    } else {
      EXPECT_TRUE(got->text.empty());
      // The limit is spelled out in the expected message, so a different cap needs this text
      // changed too.
      EXPECT_NE(got->error.find("larger than 4096"), std::string::npos) << got->error;
    }
  }
}

TEST_F(HttpTest, AServerThatNeverAnswersTimesOutWithAnError) {
  EXPECT_EQ(http.timeout(), std::chrono::milliseconds(5000));
  // Set before the request starts, and short to keep the test quick. The fixture is built anew for
  // each test, so the value does not carry over to others.
  http.SetTimeout(std::chrono::milliseconds(200));
  LoopbackServer server("3", /*silent=*/true);
  ASSERT_TRUE(server.started());
  const std::optional<HttpReply> got = Fetch(server.url());
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->ok);
  EXPECT_FALSE(got->error.empty());
  EXPECT_TRUE(got->text.empty());
}

TEST_F(HttpTest, NothingListeningIsAnErrorDelivered) {
  int port = 0;
  {
    // Started just to obtain a port number. The server is gone at the end of the block, which
    // leaves that port without its listener for the request below.
    LoopbackServer closed("3");
    ASSERT_TRUE(closed.started());
    port = std::stoi(closed.url().substr(closed.url().rfind(':') + 1));
  }
  const std::optional<HttpReply> got = Fetch("http://127.0.0.1:" + std::to_string(port));
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->ok);
  EXPECT_FALSE(got->error.empty());
}

TEST_F(HttpTest, AnAddressThatIsNotHttpIsRefusedWithoutARequest) {
  // Covers an empty address, other schemes, a missing scheme, a missing host, and a blank or line
  // break inside the address.
  for (const std::string url :
       {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1:8080", "http://", "http:///x",
        "http://127.0.0.1/a b", "javascript:alert(1)", "http://127.0.0.1/\n"}) {
    // CheckUrl returns the reason for a refusal, so an empty string means the address is
    // acceptable.
    EXPECT_FALSE(Http::CheckUrl(url).empty()) << url;
    bool called = false;
    EXPECT_FALSE(http.Get(url, {}, requester, [&](const HttpReply&) { called = true; })) << url;
    EXPECT_EQ(http.pending(), 0u);
    // Get has already returned false; the extra frame shows that no callback follows later either.
    engine.RunFrame(1.0f / 60);
    EXPECT_FALSE(called) << url;
  }
  // The scheme is matched without regard to case. These addresses go through CheckUrl alone, so
  // nothing is sent to them.
  for (const std::string url :
       {"http://127.0.0.1:8080", "HTTPS://example.invalid/heli/version.php"})
    EXPECT_EQ(Http::CheckUrl(url), "") << url;
}

TEST_F(HttpTest, AReplyWhoseRequesterIsGoneIsDropped) {
  LoopbackServer server("3");
  ASSERT_TRUE(server.started());
  // Keeps the reply back until the requester is gone; otherwise it could be delivered before the
  // destruction.
  server.Hold();
  bool called = false;
  ASSERT_TRUE(http.Get(server.url(), {}, requester, [&](const HttpReply&) { called = true; }));
  Object::Destroy(requester);
  engine.RunFrame(1.0f / 60);  // the destruction takes effect at the end of the frame
  server.Release();
  RunUntilSettled();
  // A dropped reply must still leave the pending count, or waiting for zero would run into the
  // time limit.
  EXPECT_EQ(http.pending(), 0u);
  EXPECT_FALSE(called);
}

TEST(HttpShutdownTest, TheServiceGoingAwayMidTransferNeitherHangsNorCalls) {
  LoopbackServer server("3", /*silent=*/true);
  ASSERT_TRUE(server.started());
  // Declared outside the block, like the server, so both outlive the engine and the flag can be
  // read after its end.
  bool called = false;
  {
    Engine engine;
    Http& http = engine.service<Http>();
    ASSERT_TRUE(http.Get(server.url(), {}, GameObject::Create("requester"),
                         [&](const HttpReply&) { called = true; }));
    // Wait for the server to see the request, so the transfer is mid-way.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // No frames run here, so the request has to reach the server without the main loop's help.
    while (server.requestLines().empty() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(server.requestLines().size(), 1u);
  }  // the engine's end cancels the transfer: its 5 s timeout is not waited out
  EXPECT_FALSE(called);
}

TEST_F(HttpTest, QueryKeysAndValuesAreEscaped) {
  struct Case {
    Http::Query query;
    std::string expected;
  };
  // Separators inside a value are escaped so that they cannot split it: "x&y=z" becomes
  // "x%26y%3Dz". A space turns into %20 rather than a plus sign, and text outside ASCII is escaped
  // byte by byte.
  const Case cases[] = {
      {{{"do", "new"}, {"type", "vantreldrive"}}, "/v?do=new&type=vantreldrive"},
      {{{"a b", "x&y=z"}}, "/v?a%20b=x%26y%3Dz"},
      {{{"q", "\xe4\xb8\xad/?#\n"}}, "/v?q=%E4%B8%AD%2F%3F%23%0A"},
      {{}, "/v"},
  };
  for (const Case& c : cases) EXPECT_EQ(Http::BuildUrl("/v", c.query), c.expected);
  // An address that already has a query is continued with an ampersand instead of a second
  // question mark.
  EXPECT_EQ(Http::BuildUrl("/v?k=1", {{"do", "visit"}}), "/v?k=1&do=visit");

  LoopbackServer server("ok");
  ASSERT_TRUE(server.started());
  const std::optional<HttpReply> got =
      Fetch(server.url() + "/heli/version.php", {{"do", "a&b"}, {"type", "x y"}});
  ASSERT_TRUE(got && got->ok);
  ASSERT_EQ(server.requestLines().size(), 1u);
  // Checks the escaped form as the server received it, not just the string that BuildUrl returns.
  EXPECT_EQ(server.requestLines()[0], "GET /heli/version.php?do=a%26b&type=x%20y HTTP/1.1");
}

}  // namespace
}  // namespace vantrel
