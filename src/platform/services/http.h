// Http: one GET request at a time per caller, answered with the reply text
// or an error.
//
// The transfer runs on a worker thread (libcurl); its outcome waits in a
// queue until the next frame's BeforeUpdate hook hands it to the callback on
// the main loop. A request belongs to a requester object: when that object
// is destroyed before the reply arrives, the reply is dropped unseen.
//
// Every transfer verifies the server's certificate and host name, gives up
// after a timeout (5 s unless set otherwise) and refuses a reply body larger
// than kMaxReplyBytes (an error, never a truncated text). Only http and https
// addresses are accepted, and redirects are not followed.
//
// Threading: the public functions are main thread only; the workers touch
// nothing but their own transfer and the locked queue.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/object.h"

namespace vantrel {

class Engine;

struct HttpReply {
  bool ok = false;
  std::string text;   // the body, when ok
  std::string error;  // what went wrong, when not ok
};

class Http {
 public:
  static constexpr size_t kMaxReplyBytes = 4096;
  static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

  using Query = std::vector<std::pair<std::string, std::string>>;
  using Callback = std::function<void(const HttpReply&)>;

  explicit Http(Engine& engine);
  ~Http();  // cancels the transfers still running and waits for their workers
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // Starts a GET of `url` with `query` appended (keys and values escaped).
  // `done` runs on the main loop with the outcome, unless `requester` is
  // gone by then (a null requester counts as gone). False, with a log
  // line, when the address is refused; no request is made then and `done`
  // never runs.
  bool Get(const std::string& url, const Query& query, Ref<Object> requester, Callback done);

  // The whole time a transfer may take, connection included.
  void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  std::chrono::milliseconds timeout() const { return timeout_; }

  // Requests started whose outcome has not yet been delivered or dropped.
  size_t pending() const { return requests_.size(); }

  // Delivers the outcomes that have arrived (the frame hook calls it).
  void Poll();

  // Empty when `url` is an address this service would request, else why not.
  static std::string CheckUrl(const std::string& url);
  // `url` + "?" + the escaped pairs joined by "&" (no "?" when `query` is
  // empty; "&" when `url` already has a query).
  static std::string BuildUrl(const std::string& url, const Query& query);

 private:
  struct Request {
    uint64_t id = 0;
    Ref<Object> requester;
    Callback done;
    std::thread worker;
  };
  struct Finished {
    uint64_t id = 0;
    HttpReply reply;
  };

  void Transfer(uint64_t id, std::string url, std::chrono::milliseconds timeout);

  std::chrono::milliseconds timeout_ = kDefaultTimeout;
  uint64_t nextId_ = 1;
  std::vector<Request> requests_;  // main thread only
  std::mutex mutex_;
  std::vector<Finished> finished_;  // guarded by mutex_
  // Shared with the workers: set at destruction so a transfer aborts at once.
  std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace vantrel
