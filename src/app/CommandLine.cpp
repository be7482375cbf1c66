/*
 * Turns the argument list into a CommandLine, or into an error text and no value. Parse walks the
 * arguments once, with helpers that fetch and check a flag's value, and stops at the first bad
 * one. Rules that involve several flags are tested after the walk, so the order of the flags
 * doesn't matter to them. Usage and Version return fixed texts.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <regex>

#include "platform/core/QuotedText.h"

namespace {

// The longest run the command line takes: about eleven and a half days of game time. Anything
// longer (1e308, inf) is a slip, and a run that never ends is the worst way to find it.
constexpr double kMaxRunSeconds = 1e6;
// Passed to the integer helper as the upper bound for --frames, so both ways of limiting a run
// share the same ceiling at that rate.
constexpr long kMaxRunFrames = 60'000'000;  // kMaxRunSeconds at 60 frames a second

// Accepts the text only if the whole of it is a number. For "12x" parsing stops at the x, so ptr
// is not end and it fails. Empty text, a leading space, a leading plus sign and a value too large
// for T fail as well.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

const char* CommandLine::Usage() {
  return "usage: busgame [--headless] [--mode M --level L [--bus C]] [--autopilot] [--campaign]\n"
         "               [--scene NAME] [--frames N | --seconds S] [--data-dir DIR]\n"
         "               [--content DIR] [--ads-config FILE] [--reset-consent] [--seed N]\n"
         "               [--screenshot FILE] [--record FILE] [--replay FILE] [--render-scale P]\n"
         "               [--chaos]\n"
         "       busgame analytics [--data-dir DIR] [--by session|day]\n"
         "\n"
         "  --headless         run without a window (the default when there is no display)\n"
         "  --mode M           1 Outdoor, 2 Indoor, 3 Extradoor; with --level, start that level\n"
         "  --level L          level 1 to 5 of the mode\n"
         "  --bus C            bus 1 to 3 (default 1)\n"
         "  --autopilot        let the autopilot play: in a window at real speed when there is a\n"
         "                     display, else (or with --headless) as fast as the machine goes;\n"
         "                     with --screenshot, frame --frames N of its run\n"
         "  --campaign         with --autopilot or --chaos: play all fifteen levels from the\n"
         "                     menu, on one save\n"
         "  --scene NAME       start in this scene of the content folder\n"
         "  --frames N         stop after N frames\n"
         "  --seconds S        stop after S seconds of game time\n"
         "  --data-dir DIR     where saved progress and logs live\n"
         "                     (default $XDG_DATA_HOME/busgame or ~/.local/share/busgame)\n"
         "  --content DIR      the game's content folder\n"
         "  --ads-config FILE  settings of the sandbox ad network (JSON)\n"
         "  --reset-consent    forget the ad consent answer remembered in the data dir\n"
         "  --seed N           seed of the game's randomness\n"
         "  --screenshot FILE  render offscreen and write the last frame as PNG\n"
         "                     (after --frames N or --seconds S; default 120 frames)\n"
         "  --chaos            with --mode and --level (or --campaign): a seeded careless\n"
         "                     player plays the level (or the campaign) and checks the game's\n"
         "                     invariants every frame (headless)\n"
         "  --record FILE      write every player input, with its frame, to FILE\n"
         "  --replay FILE      feed the inputs of a recording at their frames (same --seed,\n"
         "                     content and save: the same run); ends at the recording's end\n"
         "  --render-scale P   draw the 3D view at P percent (25 to 100) of the resolution\n"
         "                     (default: chosen by the machine's speed; 100 for --screenshot)\n"
         "  --by session|day   analytics: after the totals, figures per session or per day\n"
         "  --help             this text\n"
         "  --version          the game's version\n";
}

#ifndef BUSGAME_VERSION
// The build may define this. It must be a string literal, because Version joins it to the program
// name by placing the two literals side by side.
#define BUSGAME_VERSION "0"
#endif

const char* CommandLine::Version() {
  return "busgame " BUSGAME_VERSION;
}

// Expects the arguments without the program name, as args[0] may already be the analytics command.
// On failure it returns nullopt with error set.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
  CommandLine c;
  c.args = args;
  std::size_t k = 0;
  // The command counts only in first place. Anywhere else, the word ends up as an unknown
  // argument.
  if (k < args.size() && args[k] == "analytics") {
    c.command = "analytics";
    ++k;
  }
  // Takes the argument after the flag and moves k onto it, so the loop's own increment goes on to
  // the next flag. The value is taken as it stands, even if it looks like a flag: in "--scene
  // --headless", the scene name is "--headless", which the name check then refuses.
  auto value = [&](const std::string& flag) -> std::optional<std::string> {
    if (k + 1 >= args.size()) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    return args[++k];
  };
  // Both bounds are allowed values. For --level, 1 to 5 pass while 0, 6 and "2.5" give the error,
  // and out keeps its old value.
  auto integer = [&](const std::string& flag, auto& out, long lo, long hi) -> bool {
    auto v = value(flag);
    if (!v) return false;
    long n = 0;
    if (!ParseNumber(*v, n) || n < lo || n > hi) {
      error = flag + " wants a whole number from " + std::to_string(lo) + " to " +
              std::to_string(hi) + ", not " + engine::QuotedText(*v);
      return false;
    }
    // The range test comes first, so the cast to the field's type can't change the number as long
    // as the bounds fit that type.
    out = static_cast<std::remove_reference_t<decltype(out)>>(n);
    return true;
  };
  // A repeated flag overwrites the earlier value: "--level 2 --level 3" leaves 3.
  for (; k < args.size(); ++k) {
    // A reference to the element itself, so a still names the flag after value() has moved k.
    const std::string& a = args[k];
    // The flags allowed with analytics. A new flag for the report must be added here as well as to
    // the chain below, or it is refused before it gets there.
    const bool reportFlag = a == "--help" || a == "-h" || a == "--data-dir" || a == "--by";
    if (c.command == "analytics" && !reportFlag) {
      error = "busgame analytics takes only --data-dir DIR and --by session|day, not '" + a + "'";
      return std::nullopt;
    }
    if (a == "--by") {
      auto v = value(a);
      if (!v) return std::nullopt;
      if (c.command != "analytics") {
        error = "--by belongs to busgame analytics";
        return std::nullopt;
      }
      if (*v != "session" && *v != "day") {
        error = "--by wants session or day, not '" + *v + "'";
        return std::nullopt;
      }
      c.by = *v;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this flag, so a later mistake still makes the whole call fail.
      c.help = true;
    } else if (a == "--version") {
      c.version = true;
    } else if (a == "--headless") {
      c.headless = true;
    } else if (a == "--autopilot") {
      c.autopilot = true;
    } else if (a == "--chaos") {
      c.chaos = true;
    } else if (a == "--campaign") {
      c.campaign = true;
    } else if (a == "--reset-consent") {
      c.resetConsent = true;
    } else if (a == "--mode") {
      if (!integer(a, c.mode, 1, 3)) return std::nullopt;
    } else if (a == "--level") {
      if (!integer(a, c.level, 1, 5)) return std::nullopt;
    } else if (a == "--bus") {
      if (!integer(a, c.bus, 1, 3)) return std::nullopt;
    } else if (a == "--render-scale") {
      if (!integer(a, c.renderScale, 25, 100)) return std::nullopt;
    } else if (a == "--frames") {
      if (!integer(a, c.frames, 0, kMaxRunFrames)) return std::nullopt;
    } else if (a == "--seed") {
      // Read into a signed long and converted only after the range check, so a negative seed is
      // refused instead of wrapping to a huge unsigned one.
      long s = 0;
      if (!integer(a, s, 0, 1L << 62)) return std::nullopt;
      c.seed = static_cast<std::uint64_t>(s);
      // Lets the caller tell a seed that was typed from the field's default, even when the two are
      // equal.
      c.seedGiven = true;
    } else if (a == "--seconds") {
      auto v = value(a);
      if (!v) return std::nullopt;
      double s = 0;
      // from_chars reads "nan" and "inf" as numbers; the comparison fails on NaN.
      if (!ParseNumber(*v, s) || !(s >= 0 && s <= kMaxRunSeconds)) {
        error = "--seconds wants a number of seconds from 0 to " +
                std::to_string(static_cast<long>(kMaxRunSeconds)) + ", not " +
                engine::QuotedText(*v);
        return std::nullopt;
      }
      c.seconds = s;
    } else if (a == "--scene") {
      auto v = value(a);
      if (!v) return std::nullopt;
      // Static, so the pattern is compiled only once. regex_match must cover the whole text, which
      // rules out an empty name and any with a slash, dot or space, such as "../Menu".
      static const std::regex word("[A-Za-z0-9_]+");
      if (!std::regex_match(*v, word)) {
        error = "--scene wants a scene name (letters, digits, _), not " + engine::QuotedText(*v);
        return std::nullopt;
      }
      c.scene = *v;
    } else if (a == "--data-dir" || a == "--content" || a == "--ads-config" ||
               a == "--screenshot" || a == "--record" || a == "--replay") {
      // The conditional chain below picks the field to write, with screenshot as its last arm. A
      // flag added to the condition above needs an arm of its own, or its value would land in
      // screenshot.
      auto v = value(a);
      if (!v) return std::nullopt;
      // Later tests read an empty string as "flag not given", as the replay check does, so an
      // empty value is refused here instead of being silently ignored.
      if (v->empty()) {
        error = a + " needs a non-empty value";
        return std::nullopt;
      }
      (a == "--data-dir"     ? c.dataDir
       : a == "--content"    ? c.contentDir
       : a == "--ads-config" ? c.adsConfig
       : a == "--record"     ? c.record
       : a == "--replay"     ? c.replay
                             : c.screenshot) = *v;
    } else {
      error = "unknown argument " + engine::QuotedText(a);
      return std::nullopt;
    }
  }
  // 0 stands for not given, which works because both ranges start at 1.
  if ((c.mode != 0) != (c.level != 0)) {
    error = "--mode and --level go together";
    return std::nullopt;
  }
  if (!c.replay.empty() && (c.autopilot || c.chaos)) {
    error = "--replay feeds the recorded inputs: not with --autopilot or --chaos";
    return std::nullopt;
  }
  // Comparing campaign with the presence of a mode refuses both wrong cases: with neither, false
  // equals false, and with both, true equals true. Testing mode alone is enough, since the check
  // above has already tied --level to it.
  if (c.chaos && (c.autopilot || c.campaign == (c.mode != 0) || !c.scene.empty())) {
    error =
        "--chaos plays one level or the campaign: --chaos --mode M --level L, or --chaos "
        "--campaign, without --autopilot";
    return std::nullopt;
  }
  // A value of 0 or more counts as given, so "--frames 0 --seconds 0" is refused too.
  if (c.frames >= 0 && c.seconds >= 0) {
    error = "use --frames or --seconds, not both";
    return std::nullopt;
  }
  return c;
}
