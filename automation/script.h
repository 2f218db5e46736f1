#pragma once
// Play scripts: a play-through written down, one command a line, replayed on the driver.
//
//   # the main menu opens the activity select
//   tap @main_play.png
//   wait 0.6
//   expect screen LevelScreen
//
// Scripts written outside the project depend on this language: extend it, never change what a
// line already means. The whole file is read before anything runs, so a typo is reported at its
// line without playing half a script first.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/types.h"

namespace automation {

// A mistake in the script itself (not a failed check): reported as FILE:LINE: error: ...
class ScriptError : public std::runtime_error {
  public:
    // Control bytes in the message (a NUL in a word) are shown as \xHH, so it is never cut.
    ScriptError(std::string file, int line, const std::string& message);
    const std::string& file() const { return file_; }
    int line() const { return line_; }
    // "FILE:LINE: error: message"
    std::string where() const;

  private:
    std::string file_;
    int line_;
};

// One word of a line. `plainFrom` is where the unquoted tail starts: an image's #K and +DX,DY
// are read only there, so a quoted name may hold '#' or '+'.
struct Word {
    std::string text;
    size_t plainFrom = 0;
};

// Splits a line into words: spaces (and tabs, and the CR of a CRLF line) separate, double
// quotes group (also inside a word), and '#' outside quotes starts a comment, except the #K of
// an image point (`@IMAGE#K`). Throws std::invalid_argument on an unterminated quote.
std::vector<Word> splitWords(const std::string& line);

// `X Y` in design space, or `@IMAGE`, `@IMAGE#K`, with an optional `+DX,DY` after (joined to
// the image word or as a word of its own).
struct Point {
    bool byImage = false;
    eng::Vec2 xy;       // when !byImage
    std::string image;  // when byImage
    int k = 1;          // K-th drawn from the top
    eng::Vec2 offset;   // +DX,DY
    bool hasOffset = false;
    std::string text() const;  // as written, for messages
};

enum class Op {
    Wait,
    Frames,
    Tap,
    Press,
    Move,
    Release,
    Cancel,
    Drag,
    Touches,
    Start,
    Set,
    KeyBack,
    Background,
    Foreground,
    Seed,
    Screenshot,
    Dump,
    Expect,
    Require,
};

enum class CheckKind {
    Screen,
    Layer,
    Drawn,
    NotDrawn,
    At,
    Opacity,
    Scale,
    Rotation,
    Store,
    Var,
    Sound,
    Playing,
    Host,
    Url,
    Message,
    Particles,
    File,
    Ended,
};

struct Check {
    CheckKind kind = CheckKind::Ended;
    std::string name;             // CLASS, IMAGE, KEY, NAME, METHOD, FILE
    std::string value;            // var VALUE
    std::optional<Point> point;   // at / opacity / scale / rotation
    std::vector<double> numbers;  // counts, expected values, tolerances as written
    bool flag = false;            // store / playing: true|false
    std::string text;             // the check as written, for messages
};

struct Command {
    int line = 0;
    Op op = Op::Frames;
    std::vector<Point> points;
    double number = 0;  // wait S, frames N, drag STEPS, seed N
    bool hasNumber = false;
    std::string name;   // start CLASS, set NAME, screenshot/dump FILE
    std::string value;  // set VALUE
    eng::TouchPhase phase = eng::TouchPhase::Began;
    Check check;  // expect / require
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

// Parses a whole script; throws ScriptError at the first bad line.
Script parseScript(const std::string& text, const std::string& file);
// Reads and parses a file; a missing file is a ScriptError at line 0.
Script loadScript(const std::string& path);
// The .play files of a folder, by file name (the order the autoplay plays them); none when the
// folder cannot be read.
std::vector<std::filesystem::path> playScriptsIn(const std::filesystem::path& dir);

}  // namespace automation
