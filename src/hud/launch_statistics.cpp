/*
 * Reports a launch to the statistics server at most once per run and takes two settings from the
 * answer. SendOnce marks the run, settles whether this is the first launch and starts the request;
 * its reply handler passes a good answer to ApplyReply, which updates Config.
 */
#include "hud/launch_statistics.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/http.h"
#include "platform/store/preferences.h"
#include "state/config.h"
#include "state/pref_keys.h"

namespace vantrel {
namespace {

// A line holding one whole number, blanks and a carriage return around it
// allowed (a server may answer with CRLF line ends).
std::optional<int32_t> WholeNumber(std::string_view line) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  // from_chars accepts a minus sign but not a plus, so the plus is dropped here.
  if (!line.empty() && line.front() == '+') line.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
  // Rejects an empty line, a number too large for 32 bits and trailing characters, so "12a" is not
  // read as 12.
  if (line.empty() || error != std::errc() || end != line.data() + line.size()) return std::nullopt;
  return value;
}

}  // namespace

void LaunchStatistics::ApplyReply(const std::string& text) {
  if (text.empty()) return;
  const std::string_view all(text);
  const size_t firstEnd = all.find('\n');
  const std::optional<int32_t> provider = WholeNumber(all.substr(0, firstEnd));
  // An unreadable first line discards the whole reply, including the second line.
  if (!provider) return;
  if (*provider != Config::PubProvider) {
    Config::PubProvider = *provider;
    PlayerPrefs::SetInt(PrefKeys::kPubProvider, *provider);
    PlayerPrefs::Save();
  }
  if (firstEnd == std::string_view::npos) return;
  const std::string_view rest = all.substr(firstEnd + 1);
  const std::optional<int32_t> hz = WholeNumber(rest.substr(0, rest.find('\n')));
  // A value outside 1 to 4 leaves the current setting alone. Unlike the provider, this one is not
  // written to PlayerPrefs here.
  if (hz && *hz >= 1 && *hz <= 4) Config::PubHz = *hz;
}

void LaunchStatistics::SendOnce(Ref<Object> requester, const std::function<void()>& onFirstLaunch) {
  if (Config::StatOnce) return;
  // Set before anything can fail, so a missing address or a failed request is not tried again in
  // this run.
  Config::StatOnce = true;
  const bool firstLaunch = PlayerPrefs::GetInt(PrefKeys::kFirstLaunch, 0) == 0;
  if (firstLaunch) {
    // Stored before the callback and the request, so if the "new" report is lost, the next launch
    // still counts as a "visit".
    PlayerPrefs::SetInt(PrefKeys::kFirstLaunch, 1);
    PlayerPrefs::Save();
    if (onFirstLaunch) onFirstLaunch();
  }
  const std::string& address = serverAddress();
  Engine* engine = Engine::current();
  if (address.empty() || !engine) return;
  const Http::Query query = {{"do", firstLaunch ? "new" : "visit"}, {"type", kType}};
  const bool started = engine->service<Http>().Get(
      address + kPath, query, requester, [firstLaunch](const HttpReply& reply) {
        if (!reply.ok) {
          if (Config::DEBUG) Debug::Log("Stat Error : " + reply.error);
          return;
        }
        if (Config::DEBUG) Debug::Log(firstLaunch ? "Stat Ok : FirstLaunch" : "Stat Ok : ReLaunch");
        ApplyReply(reply.text);
      });
  if (!started && Config::DEBUG) Debug::Log("Stat Error : the statistics address was refused");
}

}  // namespace vantrel
