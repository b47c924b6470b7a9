/*
 * Runs each GET on its own worker thread and hands the outcome back on the main loop. Get checks
 * the address, files a request under a fresh id and starts Transfer, which queues its result in
 * finished_ under the mutex. Poll, hooked to every frame, empties that queue, matches results to
 * requests by id, joins the worker and calls back. The workers never touch requests_, so only
 * finished_ needs the lock; the shared cancel flag is atomic.
 */
#include "platform/services/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace vantrel {
namespace {

// libcurl's global set-up is not thread-safe: done once, before any worker.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Body {
  std::string text;
  bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const size_t bytes = size * count;
  // Checked before appending, so the text never passes the limit: with 4000 bytes held, 96 more
  // fit and 97 are refused.
  if (body->text.size() + bytes > Http::kMaxReplyBytes) {
    body->tooLarge = true;
    return 0;  // makes libcurl stop with a write error
  }
  body->text.append(data, bytes);
  return bytes;
}

// libcurl calls this during a transfer, and a non-zero result makes it abort.
int CheckCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Escape(CURL* curl, const std::string& s) {
  // libcurl allocates the escaped text, so it is copied and then released with curl_free.
  char* escaped = curl_easy_escape(curl, s.data(), static_cast<int>(s.size()));
  if (!escaped) return std::string();
  std::string result(escaped);
  curl_free(escaped);
  return result;
}

}  // namespace

Http::Http(Engine& engine) {
  InitCurlOnce();
  engine.AddHook(Engine::Hook::BeforeUpdate, [this] { Poll(); });
}

Http::~Http() {
  // The flag is raised before the first join, so all transfers wind down together instead of each
  // being waited for in turn. The joins must finish before the members go, because a worker still
  // locks mutex_ and writes to finished_.
  cancelled_->store(true);
  for (Request& r : requests_)
    if (r.worker.joinable()) r.worker.join();
}

std::string Http::CheckUrl(const std::string& url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > 2048) return "the address is too long";
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return "the address holds a blank or a control character";
  }
  const size_t colon = url.find("://");
  if (colon == std::string::npos) return "the address must start with http:// or https://";
  const std::string scheme = Lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https")
    return "the address must use http or https, not \"" + url.substr(0, colon) + "\"";
  if (url.size() == colon + 3 || url[colon + 3] == '/') return "the address names no host";
  return std::string();
}

std::string Http::BuildUrl(const std::string& url, const Query& query) {
  if (query.empty()) return url;
  InitCurlOnce();
  CURL* curl = curl_easy_init();
  std::string result = url;
  result += url.find('?') == std::string::npos ? '?' : '&';
  bool first = true;
  for (const auto& [key, value] : query) {
    if (!first) result += '&';
    first = false;
    result += Escape(curl, key) + "=" + Escape(curl, value);
  }
  if (curl) curl_easy_cleanup(curl);
  return result;
}

bool Http::Get(const std::string& url, const Query& query, Ref<Object> requester, Callback done) {
  if (const std::string why = CheckUrl(url); !why.empty()) {
    Debug::LogWarning("http: refused \"" + url + "\": " + why);
    return false;
  }
  Request& r = requests_.emplace_back();
  r.id = nextId_++;
  r.requester = requester;
  r.done = std::move(done);
  // The address is built and the timeout copied here on the main thread, so a later SetTimeout
  // affects only later requests.
  r.worker = std::thread(&Http::Transfer, this, r.id, BuildUrl(url, query), timeout_);
  return true;
}

void Http::Transfer(uint64_t id, std::string url, std::chrono::milliseconds timeout) {
  HttpReply reply;
  Body body;
  CURL* curl = curl_easy_init();
  if (!curl) {
    reply.error = "could not start a transfer";
  } else {
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals are the main thread's
    // Stops early when the server announces a larger size; WriteBody covers replies whose length
    // is not known beforehand.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // Progress reports are off by default, and without them CheckCancelled would not be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancelled_.get());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Tested first, because a body stopped by WriteBody also comes back as a write error, which
    // would hide the real reason.
    if (body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      reply.error = "the reply is larger than " + std::to_string(kMaxReplyBytes) + " bytes";
    } else if (code != CURLE_OK) {
      reply.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
    } else if (status < 200 || status > 299) {
      reply.error = "the server answered HTTP " + std::to_string(status);
    } else {
      reply.ok = true;
      reply.text = std::move(body.text);
    }
    curl_easy_cleanup(curl);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  finished_.push_back({id, std::move(reply)});
}

void Http::Poll() {
  std::vector<Finished> arrived;
  {
    // Held only for the swap, so workers can queue results while callbacks run.
    std::lock_guard<std::mutex> lock(mutex_);
    arrived.swap(finished_);
  }
  for (Finished& f : arrived) {
    auto it = std::find_if(requests_.begin(), requests_.end(),
                           [&](const Request& r) { return r.id == f.id; });
    if (it == requests_.end()) continue;
    // The worker has queued its outcome, its last act: the join is immediate.
    if (it->worker.joinable()) it->worker.join();
    // Both are taken out and the request erased before the call: a callback may call Get, which
    // can reallocate requests_ and invalidate the iterator.
    Ref<Object> requester = it->requester;
    Callback done = std::move(it->done);
    requests_.erase(it);
    if (!requester.get() || !done) continue;  // its requester is gone: dropped
    CallGuarded("http reply", [&] { done(f.reply); });
  }
}

}  // namespace vantrel
