/*
 * Keeps a process-wide table of callables by name and reports each call's outcome as a string,
 * where empty means success.
 */
#include "platform/core/operations.h"

#include "platform/core/engine.h"

namespace vantrel {

std::map<std::string, OperationRegistry::Invoker>& OperationRegistry::Table() {
  static std::map<std::string, Invoker> table;
  return table;
}

void OperationRegistry::Register(const std::string& qualifiedName, Invoker invoker) {
  Table()[qualifiedName] = std::move(invoker);
}

std::string OperationRegistry::Call(const std::string& qualifiedName, const Args& args) {
  auto it = Table().find(qualifiedName);
  if (it == Table().end()) return "no operation " + qualifiedName;
  std::string result;
  // Cleared only after the invoker has returned, so a call cut short inside CallGuarded is not
  // mistaken for one that returned the empty string of success.
  bool threw = true;
  CallGuarded(qualifiedName.c_str(), [&] {
    result = it->second(args);
    threw = false;
  });
  return threw ? qualifiedName + " failed" : result;
}

bool OperationRegistry::Has(const std::string& qualifiedName) {
  return Table().count(qualifiedName) > 0;
}

std::vector<std::string> OperationRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, invoker] : Table()) names.push_back(name);
  return names;
}

}  // namespace vantrel
