// The program's entry: the `vantrel` command with the desktop window.
#include <iostream>
#include <string>

#include "app/vantrel_command.h"
#include "desktop/desktop_front_end.h"

namespace vantrel {
namespace {

class DesktopWindowLauncher final : public WindowLauncher {
 public:
  bool DisplayAvailable() override { return DesktopFrontEnd::DisplayAvailable(); }

  int Play(const GameOptions& options) override {
    DesktopFrontEnd frontEnd;
    DesktopSettings settings;
    settings.width = options.screenWidth;
    settings.height = options.screenHeight;
    // Scripts and screenshots run as fast as the machine draws.
    settings.vsync = !options.script && !options.screenshot;
    std::string error;
    if (!frontEnd.Open(settings, error)) {
      std::cerr << "vantrel: " << error << "\n";
      return 1;
    }
    return RunDesktopGame(options, frontEnd);
  }
};

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
  vantrel::DesktopWindowLauncher window;
  return vantrel::RunVantrelCommand(argc, argv, window);
}
