/*
 * Binds each option either to a GameOptions field or to a local string, lets CLI11 parse and
 * range-check them, then checks and converts the strings itself. The first failure writes one
 * message to the error stream and sets exitNow, leaving the later options unprocessed. Callers
 * must therefore look at exitNow before using the options.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <random>
#include <regex>

#include "platform/services/http.h"
#include "state/game_store_page.h"

namespace vantrel {

std::filesystem::path DefaultDataDir() {
  // A variable that is set but empty counts as unset here and for HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "vantrel";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "vantrel";
  // With neither variable the folder is relative to the working directory.
  return std::filesystem::path(".vantrel");
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err) {
  ParsedCommandLine result;
  GameOptions& o = result.options;
  CLI::App app{"Vantrel Drive: a police-car drift game.", "vantrel"};
  app.set_version_flag("--version", std::string("vantrel ") + VANTREL_VERSION);

  // CLI11 keeps references to these strings, so they must live until the parse is done.
  // default_str below only sets the help text; without the option the initial value stands, so the
  // two must be kept equal.
  std::string screen = "1280x720";
  std::string clock;
  std::string dataDir;
  std::string script;
  std::string screenshot;
  app.add_flag("--headless", o.headless, "Play without a window (scripts, tests, the demo)");
  app.add_option("--script", script,
                 "Run a script of commands (a file, or - for standard input); shown in the "
                 "window unless --headless");
  app.add_option("--data-dir", dataDir, "Folder for preferences and painted cars")
      ->default_str(DefaultDataDir().string());
  app.add_option("--language", o.language,
                 "Device language (default: from LC_ALL, LC_MESSAGES, LANG)")
      ->check(CLI::IsMember({"en", "zh"}));
  app.add_option("--screen", screen, "Screen size in pixels, WxH")->default_str("1280x720");
  app.add_option("--dpi", o.dpi, "Screen density in dots per inch")
      ->check(CLI::Range(0.0f, 10000.0f))
      ->default_str("160");
  app.add_option("--seed", o.seed,
                 "Seed of every random draw (default: a fresh one, written to the log)");
  app.add_option("--clock", clock, "Local wall clock at start, YYYY-MM-DDTHH:MM:SS");
  app.add_option("--mission", o.demoMission,
                 "Headless demo: play this mission (1-24) instead of the first open level")
      ->check(CLI::Range(1, 24));
  app.add_option("--screenshot", screenshot, "Desktop: save a PNG of the window and exit");
  app.add_option("--after", o.screenshotAfter, "Seconds of play before --screenshot")
      ->check(CLI::Range(0.0f, 3600.0f))
      ->default_str("3");
  app.add_option("--stats-url", o.statsUrl,
                 "Launch statistics server, http:// or https:// (default: none, no request)");
  app.add_option("--store-uri", o.storeUri,
                 "Store page that rating opens, market://, https:// or http:// "
                 "(default: market://details?id=com.tamsel.VantrelDrive)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // The help and version exceptions derive from ParseError, so they must be caught before it;
    // otherwise --help would end with status 1 on the error stream.
    out << app.help();
    result.exitNow = 0;
    return result;
  } catch (const CLI::CallForVersion& e) {
    out << app.version() << "\n";
    result.exitNow = 0;
    return result;
  } catch (const CLI::ParseError& e) {
    err << "vantrel: " << e.what() << "\nRun with --help for the options.\n";
    result.exitNow = 1;
    return result;
  }

  // Without a seed every launch would repeat the same wheel, boxes and
  // traffic: a run draws its own.
  if (app.count("--seed") == 0) {
    // Counting the option rather than comparing its value keeps an explicit --seed 1, which equals
    // the field's default, from being redrawn.
    o.seed = std::random_device{}();
    o.freshSeed = true;
  }

  auto fail = [&](const std::string& message) {
    err << "vantrel: " << message << "\n";
    result.exitNow = 1;
    return result;
  };

  // At most five digits a side keeps std::stoi from overflowing: 99999 still converts and is then
  // turned down by the range check, while 100000 already fails the pattern.
  static const std::regex kScreen(R"((\d{1,5})x(\d{1,5}))");
  std::smatch m;
  if (!std::regex_match(screen, m, kScreen)) return fail("--screen must look like 1280x720");
  o.screenWidth = std::stoi(m[1]);
  o.screenHeight = std::stoi(m[2]);
  if (o.screenWidth < 1 || o.screenHeight < 1 || o.screenWidth > 16384 || o.screenHeight > 16384)
    return fail("--screen must be between 1x1 and 16384x16384");
  if (!clock.empty()) {
    o.clock = DateTime::Parse(clock);
    if (!o.clock) return fail("--clock must be a valid YYYY-MM-DDTHH:MM:SS");
  }
  if (!o.statsUrl.empty()) {
    // The check answers with the reason for a refusal; an empty string means the address is
    // accepted.
    if (const std::string why = Http::CheckUrl(o.statsUrl); !why.empty())
      return fail("--stats-url refused: " + why);
  }
  // This goes by the option's presence, not its text, so an empty --store-uri is checked too,
  // unlike an empty --stats-url, which counts as none.
  if (app.count("--store-uri") > 0) {
    if (const std::string why = GameStorePage::Check(o.storeUri); !why.empty())
      return fail("--store-uri refused: " + why);
  }
  if (!script.empty()) o.script = script;
  if (!screenshot.empty()) o.screenshot = screenshot;
  o.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
  // Follows the text, as the line above does: --data-dir with an empty value gives the default
  // folder and counts as not given.
  o.dataDirGiven = !dataDir.empty();
  return result;
}

}  // namespace vantrel
