// Operations that the game binds to its controls (button handlers and the
// like), registered by "Type.Operation" so that scripts can call them on the
// first live component of that type, as a press of the control would.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace vantrel {

class OperationRegistry {
 public:
  using Args = std::vector<std::string>;
  // Runs the operation; returns "" on success or a message for the caller.
  using Invoker = std::function<std::string(const Args&)>;

  static void Register(const std::string& qualifiedName, Invoker invoker);
  // Binds `fn` to the first live, active component of type T.
  template <class T>
  static void Bind(const std::string& typeName, const std::string& operation,
                   std::function<std::string(T&, const Args&)> fn) {
    Register(typeName + "." + operation, [typeName, fn](const Args& args) -> std::string {
      T* target = FindObjectOfType<T>();
      if (!target) return "no live " + typeName;
      return fn(*target, args);
    });
  }
  // Binds a member operation that takes no arguments on the first live,
  // active component of type T.
  template <class T>
  static void BindNoArgs(const std::string& typeName, const std::string& operation,
                         void (T::*action)()) {
    Bind<T>(typeName, operation,
            [typeName, operation, action](T& target, const Args& args) -> std::string {
              if (!args.empty()) return "usage: " + typeName + "." + operation + " (no arguments)";
              (target.*action)();
              return "";
            });
  }
  // "" on success; an error text when the operation is unknown or failed.
  [[nodiscard]] static std::string Call(const std::string& qualifiedName, const Args& args);
  static bool Has(const std::string& qualifiedName);
  static std::vector<std::string> Names();

 private:
  static std::map<std::string, Invoker>& Table();
};

}  // namespace vantrel
