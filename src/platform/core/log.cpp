/*
 * Keeps logged lines in one process-wide list until they are taken or cleared, and writes warnings
 * and errors to standard error at once.
 */
#include "platform/core/log.h"

#include <iostream>

namespace vantrel {

namespace {
struct LogState {
  std::vector<std::string> captured;
  bool echo = false;
};
// Built on first use, so a line logged during static start-up finds it ready.
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

void Debug::Log(const std::string& line) {
  State().captured.push_back(line);
  if (State().echo) std::cerr << line << '\n';
}

void Debug::LogWarning(const std::string& line) {
  State().captured.push_back(line);
  std::cerr << "warning: " << line << '\n';
}

void Debug::LogError(const std::string& line) {
  State().captured.push_back(line);
  std::cerr << "error: " << line << '\n';
}

std::vector<std::string> Debug::TakeCaptured() {
  std::vector<std::string> lines;
  // The swap hands over the strings uncopied and leaves the kept list empty.
  lines.swap(State().captured);
  return lines;
}

void Debug::SetEcho(bool echoPlainLines) { State().echo = echoPlainLines; }

void Debug::Clear() { State().captured.clear(); }

}  // namespace vantrel
