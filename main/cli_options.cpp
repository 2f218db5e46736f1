/*
 * Turns the program's arguments into an Options record and holds the text that --help prints.
 * parseOptions walks the arguments once from left to right; two local helpers fetch an option's
 * value or set a switch, whole numbers go through parseWhole and window sizes through parseSize,
 * which the settings file reader calls too. Parsing stops at the first mistake, with a message in
 * the error string, and the record then keeps whatever was set before it, so it counts only after
 * a true result. Options that exclude each other are compared after the walk, so their order does
 * not matter.
 */
#include "main/cli_options.h"

#include <charconv>

namespace cli {
namespace {

// The whole string has to be digits: from_chars accepts no sign or leading space for an unsigned
// type and reports overflow through ec, and p == end refuses a tail, so "12x" fails. out may
// already have been written when the result is false.
bool parseWhole(const std::string& s, uint64_t& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return !s.empty() && ec == std::errc() && p == end;
}

}  // namespace

// Splits at the first x: "1280x960" gives "1280" and "960", while "1x2x3" leaves "2x3", which
// parseWhole refuses. w and h are written only on success.
bool parseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    uint64_t a, b;
    if (!parseWhole(text.substr(0, x), a) || !parseWhole(text.substr(x + 1), b)) return false;
    // Checked while the numbers are still 64 bits wide, so the casts to int below cannot cut a
    // huge value down to one that looks valid.
    if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a), h = static_cast<int>(b);
    return true;
}

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 1; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        // Only the first = splits, so "--script=a=b" names the file "a=b". Single-dash arguments
        // are left whole.
        if (arg.rfind("--", 0) == 0) {
            if (const size_t eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg.resize(eq);
            }
        }
        // Takes the text after = when there was one, else the next argument, and moves the loop's
        // own index past it so that it is not read as an option. The next argument is taken
        // whatever it looks like, even when it begins with --.
        auto value = [&](std::string& v) {
            if (inlineValue) {
                v = *inlineValue;
            } else if (i + 1 < args.size()) {
                v = args[++i];
            } else {
                error = arg + " needs a value";
                return false;
            }
            // An empty string in Options means "not given", so "--shots=" is a mistake and not a
            // silent return to the default.
            if (v.empty()) {
                error = arg + " needs a value";
                return false;
            }
            return true;
        };
        // A switch given with a value, such as "--headless=1", is refused, so nobody takes
        // "--headless=0" for a way to turn it off.
        auto flag = [&](bool& b) {
            if (inlineValue) {
                error = arg + " takes no value";
                return false;
            }
            b = true;
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            if (!flag(out.help)) return false;
        } else if (arg == "--headless") {
            if (!flag(out.headless)) return false;
        } else if (arg == "--autoplay") {
            if (!flag(out.autoplay)) return false;
        } else if (arg == "--fullscreen") {
            if (!flag(out.fullscreen)) return false;
        } else if (arg == "--script") {
            if (!value(v)) return false;
            // Repeated scripts add up in the order given; for the other options with a value the
            // last one wins.
            out.scripts.push_back(v);
        } else if (arg == "--shots") {
            if (!value(out.shotsDir)) return false;
        } else if (arg == "--assets") {
            if (!value(out.assetsDir)) return false;
        } else if (arg == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (arg == "--settings") {
            if (!value(out.settingsFile)) return false;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            uint64_t s;
            if (!parseWhole(v, s)) {
                error = "--seed wants a whole number >= 0, not \"" + v + "\"";
                return false;
            }
            out.seed = s;
        } else if (arg == "--monkey") {
            if (!value(v)) return false;
            uint64_t n;
            // Zero is refused because monkeyEvents == 0 stands for no monkey run, and the upper
            // limit keeps the cast to long below in range even where long has 32 bits.
            if (!parseWhole(v, n) || n < 1 || n > kMaxMonkeyEvents) {
                error = "--monkey wants a number of events from 1 to " +
                        std::to_string(kMaxMonkeyEvents) + ", not \"" + v + "\"";
                return false;
            }
            out.monkeyEvents = static_cast<long>(n);
        } else if (arg == "--size") {
            if (!value(v)) return false;
            int w, h;
            if (!parseSize(v, w, h)) {
                error = "--size wants WIDTHxHEIGHT such as 1280x960 (64..16384), not \"" + v + "\"";
                return false;
            }
            // Both are set together, so a reader may test one of them and use both.
            out.width = w, out.height = h;
        } else {
            // Quotes args[i] because arg may have lost its "=value" part. No branch has taken a
            // value here, so i still points at the unknown option.
            error = "unknown option \"" + args[i] + "\" (see --help)";
            return false;
        }
    }
    if (out.autoplay && !out.scripts.empty()) {
        error = "--autoplay plays its own scripts; give it no --script";
        return false;
    }
    if (out.monkeyEvents > 0 && (out.autoplay || !out.scripts.empty())) {
        error = "--monkey plays by itself; give it no --script or --autoplay";
        return false;
    }
    return true;
}

// The text is printed as it stands. The defaults and ranges in it are typed by hand, so a change
// to run::Plan, parseSize or parseOptions has to be repeated here.
std::string helpText() {
    return R"(Usage: glimmerfete [OPTION]...
Glimmer Fete: eleven birthday-party activities for young children.

With no option the game opens in a window: the mouse is a finger, Escape or
Backspace is the back key, F11 toggles full screen.

  --headless         no window and no sound: a manual clock of exactly 1/60 s a
                     frame; needs --script or --autoplay. The host is a recording
                     one: pictures are copied into album/ in the data directory.
  --script FILE      play a play script (may be given several times; each script
                     starts a fresh game). In a window it plays in real time.
                     Scripts, in a window too, use the recording host
                     (pictures copied into album/ in the data directory).
                     Prints a line per failed check and "N passed, M failed";
                     exits 0 when nothing failed, 1 after a failed check, 2 after
                     a script error.
  --autoplay         play every activity the game has, from the main menu, with
                     the bundled play scripts; exits 0 only when every activity
                     reached its end.
  --monkey N         headless: N seeded random toddler events over every screen,
                     each reached from the main menu by the bundled scripts or
                     by the monkey itself; the same --seed replays the same run.
                     Exits 1 naming the seed and the event on a failure (input
                     off for more than 30 s of game time, a game that stops).
  --shots DIR        write screenshots into DIR (autoplay: one of every screen,
                     and relative `screenshot` files of scripts).
  --seed N           seed the random generator, so a run replays (default: 1
                     for scripts and autoplay, a fresh seed for a person's game).
  --assets DIR       look for images, sounds and particle files in DIR first,
                     then in the bundled pack (a replacement art pack).
  --data-dir DIR     the writable directory (store, Image.png). Default:
                     $XDG_DATA_HOME/glimmerfete (~/.local/share/glimmerfete);
                     headless runs without it use a new temporary directory
                     that is removed at exit.
  --settings FILE    read settings from FILE. Default:
                     $XDG_CONFIG_HOME/glimmerfete/settings.ini, when present.
  --fullscreen       start in full screen.
  --size WxH         window size (default 1024x768).
  --help             show this text.

Settings file (INI; '#' or ';' starts a comment line; mistakes are reported with
file and line and the default is kept):
  [store]
  main_url = https://...    store page of the main menu and the activity select
  panel_url = https://...   store page of the settings panel
  [window]
  fullscreen = false        true or false
  size = 1024x768           WIDTHxHEIGHT
  The command line wins over the file.

Play scripts: see "Play scripts" in README.md.
)";
}

}  // namespace cli
