/*
 * Turns the argument list into a CommandLine in two stages. The loop reads the options one by one,
 * and the checks after it refuse combinations that do not fit. Since those checks see the finished
 * result, the options may come in any order. Every error is a std::invalid_argument whose message
 * names the option concerned.
 */
#include "platform/command_line.h"

#include <charconv>
#include <limits>
#include <stdexcept>

namespace platform {

namespace {

// Accepts the text only if it is a number from the first character to the last. "12x" stops before
// the end, a number too large for T sets ec, and "-1" fails for an unsigned T because from_chars
// takes a minus sign only for signed types.
template <class T>
T ParseWhole(const std::string& option, const std::string& text, T min) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value < min)
    throw std::invalid_argument(option + " needs a whole number of " + std::to_string(min) + " to " +
                                std::to_string(std::numeric_limits<T>::max()) + ", not \"" + text + "\"");
  return value;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Fetches the option's value and moves i onto it, so a branch must call it no more than once.
    // The next argument is taken whatever it looks like: "--scene --headless" asks for a scene
    // named "--headless". A missing or empty value is an error.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size() || args[i + 1].empty())
        throw std::invalid_argument(arg + " needs a value");
      return args[++i];
    };
    // When an option is repeated the last value wins, except for --level and --pace, which collect
    // all of theirs.
    if (arg == "--help" || arg == "-h")
      line.help = true;
    else if (arg == "--headless")
      line.headless = true;
    else if (arg == "--frames")
      line.frames = ParseWhole<int>(arg, value(), 1);
    else if (arg == "--seed")
      line.seed = ParseWhole<uint32_t>(arg, value(), 0);
    else if (arg == "--data-dir")
      line.dataDir = value();
    else if (arg == "--screenshot")
      line.screenshotPath = value();
    else if (arg == "--taps")
      line.tapsPath = value();
    else if (arg == "--scene")
      line.scene = value();
    else if (arg == "--level") {
      // Each value joins the list, while level keeps the first. value() refuses empty text, so an
      // empty level means that none was given yet.
      line.replayLevels.push_back(value());
      if (line.level.empty()) line.level = line.replayLevels.back();
    } else if (arg == "--pace")
      line.paces.push_back(ParseWhole<int>(arg, value(), 0));
    else if (arg == "--solution")
      line.solution = true;
    else if (arg == "--levels")
      line.levels = ParseWhole<int>(arg, value(), 1);
    else if (arg == "--frame-times")
      line.frameTimesPath = value();
    else
      throw std::invalid_argument("unknown option \"" + arg + "\"");
  }
  if (!line.tapsPath.empty() && !line.headless) throw std::invalid_argument("--taps needs --headless");
  if (!line.frameTimesPath.empty() && !line.headless) throw std::invalid_argument("--frame-times needs --headless");
  // The later checks build on this one: --levels above 1 and --pace need --solution, and so also
  // --headless and a --level.
  if (line.solution && (line.level.empty() || !line.headless))
    throw std::invalid_argument("--solution needs --headless and --level");
  // 1 is also the default, so an explicit "--levels 1" cannot be told from no option and passes
  // without --solution.
  if (line.levels > 1 && !line.solution) throw std::invalid_argument("--levels needs --solution");
  if (!line.paces.empty() && !line.solution) throw std::invalid_argument("--pace needs --solution");
  // Both options choose what is replayed: --levels walks on through the list from --level, while
  // --pace runs the levels named on the command line.
  if (!line.paces.empty() && line.levels > 1) throw std::invalid_argument("--pace and --levels do not go together");
  // Replays at a pace draw no frame to save or time.
  if (!line.paces.empty() && !line.screenshotPath.empty())
    throw std::invalid_argument("--pace and --screenshot do not go together");
  if (!line.paces.empty() && !line.frameTimesPath.empty())
    throw std::invalid_argument("--pace and --frame-times do not go together");
  // Only replays at a pace go through the whole list of levels. Without --pace a second --level
  // would be silently ignored, so it is refused.
  if (line.replayLevels.size() > 1 && line.paces.empty()) throw std::invalid_argument("--level given twice needs --pace");
  return line;
}

// The default frame count is built in from kDefaultHeadlessFrames, so the text follows the
// constant. The other defaults and the option names are written out by hand and must be kept in
// step with the parser and CommandLine.
std::string CommandLineHelp() {
  return "Usage: boltfall [options]\n"
         "  --help                 print these options and exit\n"
         "  --headless             run without a window (fixed 1/60 s frames)\n"
         "  --frames N             stop after N frames (headless default: " +
         std::to_string(kDefaultHeadlessFrames) +
         ")\n"
         "  --seed N               seed of the game's random source (default 0)\n"
         "  --data-dir DIR         folder for player data (default: $BOLTFALL_DATA_DIR,\n"
         "                         else $XDG_DATA_HOME/boltfall, else ~/.local/share/boltfall)\n"
         "  --screenshot FILE.png  save the last frame as a PNG (works with no display)\n"
         "  --taps FILE            scripted taps for --headless, one per line: frame x y\n"
         "  --scene NAME           scene to open first\n"
         "  --level LIST/NNN       play one level directly, e.g. normal/003 (superhard/NNN in its\n"
         "                         timed mode); headless runs print \"won FRAMES\" (exit 0),\n"
         "                         \"lost FRAMES\" (exit 1) or \"unfinished FRAMES\" (exit 3: the\n"
         "                         frames ran out first)\n"
         "  --solution             with --headless --level: replay the level's recorded solution\n"
         "  --levels N             with --solution: play N levels of the list from --level on, in\n"
         "                         one process, printing each outcome and the resident memory\n"
         "  --pace N               with --solution: replay each --level (LIST/NNN or a level file\n"
         "                         ROOT/LIST/NNN.json; --level may be repeated) in a fresh game,\n"
         "                         a move every N frames (0: once the board rests); repeatable.\n"
         "                         One line per level and pace: \"replay pace N won|lost|\n"
         "                         unfinished|error frames F retries R plates_left P level L\";\n"
         "                         exit 0 when every replay won, else 1\n"
         "  --frame-times FILE     with --headless: write each frame's wall time (ms) to FILE\n";
}

}  // namespace platform
