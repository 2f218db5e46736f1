/*
 * Turns the text of a play script into a list of commands, without running any of them. loadScript
 * reads the file and hands its text to parseScript, which goes line by line: splitWords cuts a
 * line into words, and parseCommand turns them into one Command, with parseCheck reading what
 * follows expect or require. Both read their words left to right through one shared cursor, Words,
 * and a line is accepted only when no word is left over. The first mistake stops everything with a
 * ScriptError that carries the file and line.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "automation/script.h"
#include "engine/core/file_io.h"

namespace automation {
namespace {

// Six significant digits, trailing zeros dropped: 1023.5 stays 1023.5, but 1000000 shows as 1e+06.
// Good for messages, not for reading a value back exactly.
std::string fmtNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Reads a whole finite number from `s` ("1.5", "-3", "1e2"); nothing else may follow.
bool toNumber(std::string_view s, double& out) {
    // front() below needs at least one character.
    if (s.empty()) return false;
    // std::from_chars takes a minus sign but not a plus, so the plus is removed by hand.
    if (s.front() == '+') s.remove_prefix(1);
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // "1.5x" stops at the x, so p is short of end and the word is refused. The isfinite test is
    // for "inf" and "nan", which from_chars does accept. In both cases out has already been
    // written, so callers may use it only when this returns true.
    return ec == std::errc() && p == end && std::isfinite(out);
}

// Points are kept as floats: a finite double such as 1e60 would become infinity there. A million
// design units is far beyond any screen and still exact to a hundredth in a float.
constexpr double kMaxCoordinate = 1e6;

bool toCoordinate(std::string_view s, double& out) {
    // The range is tested second because out means nothing until the number has been read.
    return toNumber(s, out) && std::fabs(out) <= kMaxCoordinate;
}

// Reads "+12,-5" as (12, -5). A word without the leading plus or without a comma is not an offset.
bool toOffset(std::string_view s, eng::Vec2& out) {
    if (s.empty() || s.front() != '+') return false;
    s.remove_prefix(1);
    const size_t comma = s.find(',');
    if (comma == std::string_view::npos) return false;
    double dx, dy;
    // out is written only once both halves are good. point() relies on this: it tries the tail of
    // an image name here, and a failed try must leave the point's offset untouched.
    if (!toCoordinate(s.substr(0, comma), dx) || !toCoordinate(s.substr(comma + 1), dy))
        return false;
    out = {static_cast<float>(dx), static_cast<float>(dy)};
    return true;
}

// A week of game time is more than any play-through needs; more is a typo.
constexpr int kWeekSeconds = 7 * 24 * 3600;
// 604800 seconds times 60 is 36288000, which fits an int.
constexpr int kWeekOfFrames = kWeekSeconds * 60;

// A cursor over the words of one line. It holds references to the words and the file name, so both
// must outlive it. Reading a word moves i forward and nothing moves it back, so the order of the
// calls is the order of the words in the script.
struct Words {
    const std::vector<Word>& w;
    const std::string& file;
    int line;
    size_t i = 1;  // w[0] is the command

    bool more() const { return i < w.size(); }
    // Marked noreturn because callers count on it: boolean() has no return after its last call,
    // and the others go on to use values that are valid only if this did not come back.
    [[noreturn]] void fail(const std::string& message) const {
        throw ScriptError(file, line, message);
    }
    // Every required word is taken here, so a line that ends too soon is reported by what it
    // lacks: `wait` alone gives "missing seconds". The reference points into w and stays good
    // while i moves on.
    const Word& next(const char* what) {
        if (!more()) fail(std::string("missing ") + what);
        return w[i++];
    }
    // Takes any finite number, negative ones too; a narrower range is up to the caller.
    double number(const char* what) {
        const Word& word = next(what);
        double v;
        if (!toNumber(word.text, v)) fail("bad number \"" + word.text + "\" for " + what);
        return v;
    }
    // A whole number >= 0.
    int count(const char* what) {
        const Word& word = next(what);
        double v;
        // v is looked at only after it was read. "1e3" passes as 1000 and "2.5" fails the floor
        // test. The 1e9 limit keeps the cast to int in range.
        if (!toNumber(word.text, v) || v < 0 || v != std::floor(v) || v > 1e9)
            fail("bad number \"" + word.text + "\" for " + what + " (a whole number >= 0)");
        return static_cast<int>(v);
    }
    // A count of frames to run: at most a week of them, like `wait`.
    int frameCount(const char* what) {
        // count() moves i past the word, so its place is kept to quote it in the message as it was
        // written.
        const size_t at = i;
        const int n = count(what);
        if (n > kWeekOfFrames)
            fail("\"" + w[at].text + "\" is too many " + what + " (at most " +
                 std::to_string(kWeekOfFrames) + ", a week of frames)");
        return n;
    }
    bool boolean(const char* what) {
        const Word& word = next(what);
        // Only these exact spellings count: "True", "1" and "yes" are refused.
        if (word.text == "true") return true;
        if (word.text == "false") return false;
        fail("expected true or false for " + std::string(what) + ", got \"" + word.text + "\"");
    }
    std::string text(const char* what) { return next(what).text; }
    // An image name. No picture's name starts with '@': `drawn @a.png` is a point written where
    // a name belongs, and read as a name it could never be drawn (so `not-drawn` could never
    // fail).
    std::string image() {
        const Word& word = next("image");
        if (!word.text.empty() && word.text.front() == '@')
            fail("give the image by its name, without the @: \"" + word.text.substr(1) + "\"");
        return word.text;
    }

    Point point() {
        // The first character decides the form: '@' means an image point held in one word,
        // anything else is an X that needs a Y word after it.
        const Word& first = next("point (X Y or @IMAGE)");
        Point p;
        if (!first.text.empty() && first.text.front() == '@') {
            p.byImage = true;
            std::string name = first.text.substr(1);
            // plainFrom counts the '@' but name no longer has it, hence the minus one. For
            // `@"a+1,2.png"` plainFrom is 10 and plain is 9, the length of the name, so the '+' at
            // 1 stays part of the name.
            const size_t plain = first.plainFrom > 0 ? first.plainFrom - 1 : 0;
            // +DX,DY at the end of the word's unquoted part.
            const size_t plus = name.rfind('+');
            // The offset is cut off before #K because it is written last. "a.png#2+5,-3" loses
            // "+5,-3" here and leaves "a.png#2" for the step below. A plus with no offset behind
            // it, as in "a+b.png", is left in the name without an error.
            if (plus != std::string::npos && plus >= plain &&
                toOffset(std::string_view(name).substr(plus), p.offset)) {
                p.hasOffset = true;
                name.resize(plus);
            }
            const size_t hash = name.rfind('#');
            // Unlike the plus above, an unquoted '#' must be followed by a good number or the line
            // fails. A file name that really holds a '#' has to be quoted.
            if (hash != std::string::npos && hash >= plain) {
                const std::string k = name.substr(hash + 1);
                double v;
                if (!toNumber(k, v) || v < 1 || v != std::floor(v) || v > 1e6)
                    fail("bad sprite number \"#" + k + "\" in " + first.text + " (1, 2, ...)");
                p.k = static_cast<int>(v);
                name.resize(hash);
            }
            // Catches a bare "@" and also "@#2", whose name is empty once the number is cut off.
            if (name.empty()) fail("missing image name after @");
            p.image = name;
            // Only one offset is read. After a joined one, a further "+3,4" is left in place and
            // refused as a stray word by whatever reads next.
            if (!p.hasOffset) offsetWord(p);
            return p;
        }
        double x, y;
        if (!toNumber(first.text, x)) fail("bad point \"" + first.text + "\" (X Y or @IMAGE)");
        y = number("Y of the point");
        // number() has just moved past the Y word, so w[i - 1] is that word as written.
        if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate)
            fail("point " + first.text + " " + w[i - 1].text +
                 " is off any screen (X and Y lie within -1000000..1000000)");
        p.xy = {static_cast<float>(x), static_cast<float>(y)};
        offsetWord(p);
        return p;
    }
    // A `+DX,DY` word after a point. Only a word with a comma is one: "+10 20" is the next
    // point, written with a plus sign.
    void offsetWord(Point& p) {
        if (!more() || w[i].text.empty() || w[i].text.front() != '+' ||
            w[i].text.find(',') == std::string::npos)
            return;
        // Once a word has both the plus and a comma it is taken as an offset, so "+10,x" is an
        // error here and not left for the caller to puzzle over.
        if (!toOffset(w[i].text, p.offset)) fail("bad offset \"" + w[i].text + "\" (+DX,DY)");
        p.hasOffset = true;
        ++i;
    }
    // Refuses leftover words, so that extra arguments are never silently ignored. It does not move
    // the cursor and may be called twice, as happens for expect and require.
    void end() const {
        if (more()) fail("unexpected \"" + w[i].text + "\" at the end of the line");
    }
};

// Fills in only the fields its kind of check uses. Numbers go in as written, with optional ones
// last, so the size of the list tells which were given: `at @a.png 10 20 2` yields 10, 20, 2, and
// without the tolerance just 10, 20.
Check parseCheck(Words& in) {
    Check c;
    // Remembers where the check starts, after expect or require, so its text can be put together
    // again at the end.
    const size_t from = in.i;
    const std::string kind = in.text("check");
    if (kind == "screen") {
        c.kind = CheckKind::Screen;
        c.name = in.text("screen class");
    } else if (kind == "layer") {
        c.kind = CheckKind::Layer;
        c.name = in.text("layer class");
        c.numbers.push_back(in.count("layer count"));
    } else if (kind == "drawn") {
        c.kind = CheckKind::Drawn;
        c.name = in.image();
        // No count leaves the list empty, which is not the same as a count of 0.
        if (in.more()) c.numbers.push_back(in.count("sprite count"));
    } else if (kind == "not-drawn") {
        c.kind = CheckKind::NotDrawn;
        c.name = in.image();
    } else if (kind == "at" || kind == "opacity" || kind == "scale" || kind == "rotation") {
        // point() also takes a separate offset word. So `at @a.png +10,5` is refused below for its
        // offset, while `at @a.png +10 20` has no comma and reads as X 10, Y 20.
        c.point = in.point();
        if (!c.point->byImage) in.fail(kind + " checks a sprite: give it as @IMAGE");
        if (c.point->hasOffset) in.fail("an offset means nothing in a check");
        if (kind == "at") {
            c.kind = CheckKind::At;
            c.numbers.push_back(in.number("X"));
            c.numbers.push_back(in.number("Y"));
            if (in.more()) c.numbers.push_back(in.number("tolerance"));
        } else if (kind == "opacity") {
            c.kind = CheckKind::Opacity;
            c.numbers.push_back(in.count("opacity"));
        } else if (kind == "scale") {
            c.kind = CheckKind::Scale;
            c.numbers.push_back(in.number("scale"));
            // The second number is always the Y scale. A tolerance can only be given as the third,
            // so `scale @a.png 1.5 0.1` asks for a Y scale of 0.1.
            if (in.more()) c.numbers.push_back(in.number("Y scale"));
            if (in.more()) c.numbers.push_back(in.number("tolerance"));
        } else {
            c.kind = CheckKind::Rotation;
            c.numbers.push_back(in.number("degrees"));
            if (in.more()) c.numbers.push_back(in.number("tolerance"));
        }
    } else if (kind == "store") {
        c.kind = CheckKind::Store;
        c.name = in.text("store key");
        c.flag = in.boolean("the stored value");
    } else if (kind == "var") {
        c.kind = CheckKind::Var;
        c.name = in.text("variable name");
        c.value = in.text("value");
    } else if (kind == "sound") {
        c.kind = CheckKind::Sound;
        c.name = in.text("sound file");
        c.numbers.push_back(in.count("start count"));
    } else if (kind == "playing") {
        c.kind = CheckKind::Playing;
        c.name = in.text("sound file");
        c.flag = in.boolean("playing");
    } else if (kind == "host") {
        c.kind = CheckKind::Host;
        c.name = in.text("host method");
        c.numbers.push_back(in.count("call count"));
    } else if (kind == "url") {
        c.kind = CheckKind::Url;
        c.numbers.push_back(in.count("address count"));
    } else if (kind == "message") {
        c.kind = CheckKind::Message;
        c.numbers.push_back(in.count("message count"));
    } else if (kind == "particles") {
        c.kind = CheckKind::Particles;
        c.name = in.text("particle file");
        c.numbers.push_back(in.count("system count"));
    } else if (kind == "file") {
        c.kind = CheckKind::File;
        c.name = in.text("file name");
    } else if (kind == "ended") {
        c.kind = CheckKind::Ended;
    } else {
        // This has to throw: c.kind starts out as Ended, so an unknown word let through would turn
        // into a check for the end of the game.
        in.fail("unknown check \"" + kind + "\"");
    }
    // Done before the text is built, so the text holds only words that belong to the check.
    in.end();
    for (size_t j = from; j < in.w.size(); ++j) {
        if (j > from) c.text += ' ';
        const std::string& t = in.w[j].text;
        // The quotes were dropped when the line was split. They are put back around a word with a
        // space, so that `drawn "my pic.png"` does not read as two arguments. Runs of blanks
        // between words come out as one space.
        c.text += t.find(' ') == std::string::npos ? t : '"' + t + '"';
    }
    return c;
}

struct OpName {
    const char* name;
    Op op;
};
// The words of the language. A new command needs a value in Op, a row here and a case in
// parseCommand; without the row its name is reported as unknown.
constexpr OpName kOps[] = {
    {"wait", Op::Wait},
    {"frames", Op::Frames},
    {"tap", Op::Tap},
    {"press", Op::Press},
    {"move", Op::Move},
    {"release", Op::Release},
    {"cancel", Op::Cancel},
    {"drag", Op::Drag},
    {"touches", Op::Touches},
    {"start", Op::Start},
    {"set", Op::Set},
    {"key", Op::KeyBack},
    {"background", Op::Background},
    {"foreground", Op::Foreground},
    {"seed", Op::Seed},
    {"screenshot", Op::Screenshot},
    {"dump", Op::Dump},
    {"expect", Op::Expect},
    {"require", Op::Require},
};

// Needs at least one word, since words[0] is read at once; parseScript skips lines that have none.
// Each case takes just its own arguments, and the shared end() after the switch refuses what is
// left.
Command parseCommand(const std::vector<Word>& words, const std::string& file, int line) {
    Words in{words, file, line};
    Command c;
    c.line = line;
    const std::string& name = words[0].text;
    // c.op starts out as Frames, so a failed lookup cannot be told from op alone; without this
    // flag a misspelt command would be read as `frames`.
    bool known = false;
    for (const OpName& o : kOps)
        if (name == o.name) c.op = o.op, known = true;
    if (!known) in.fail("unknown command \"" + name + "\"");

    switch (c.op) {
        case Op::Wait:
            c.number = in.number("seconds");
            // Fractions are fine, and both 0 and 604800 are allowed.
            if (c.number < 0 || c.number > kWeekSeconds)
                in.fail("wait needs seconds from 0 to " + std::to_string(kWeekSeconds));
            c.hasNumber = true;
            break;
        case Op::Frames:
            c.number = in.frameCount("frames");
            c.hasNumber = true;
            break;
        case Op::Tap:
        case Op::Press:
        case Op::Move:
        case Op::Release:
        case Op::Cancel:
            // One point each. A second one on the line is caught by end() after the switch.
            c.points.push_back(in.point());
            break;
        case Op::Drag:
            c.points.push_back(in.point());
            c.points.push_back(in.point());
            // Ten steps unless the line says otherwise; hasNumber stays false for the default.
            // `drag 1 2 3 4 20` goes from (1, 2) to (3, 4) in 20 steps.
            c.number = 10;
            if (in.more()) {
                // 0 is allowed: began at P1, ended at P2, no move between.
                c.number = in.frameCount("steps");
                c.hasNumber = true;
            }
            break;
        case Op::Touches: {
            const std::string phase = in.text("phase (began, moved, ended, cancelled)");
            if (phase == "began")
                c.phase = eng::TouchPhase::Began;
            else if (phase == "moved")
                c.phase = eng::TouchPhase::Moved;
            else if (phase == "ended")
                c.phase = eng::TouchPhase::Ended;
            else if (phase == "cancelled")
                c.phase = eng::TouchPhase::Cancelled;
            else
                in.fail("unknown touch phase \"" + phase + "\"");
            // The first point is read outside the loop, so `touches began` with no point is an
            // error. Each further point takes at least one word or throws, so the loop ends.
            c.points.push_back(in.point());
            while (in.more()) c.points.push_back(in.point());
            break;
        }
        case Op::Start:
            c.name = in.text("screen class");
            break;
        case Op::Set:
            c.name = in.text("variable name");
            // The value is a single word, so one with spaces must be in quotes.
            c.value = in.text("value");
            break;
        case Op::KeyBack: {
            // The key's name is checked but not stored: `back` is the only one, and the op already
            // says so.
            const std::string k = in.text("key name");
            if (k != "back") in.fail("unknown key \"" + k + "\" (only: back)");
            break;
        }
        case Op::Background:
        case Op::Foreground:
            break;
        case Op::Seed: {
            const Word& w = in.next("seed");
            // A plus sign is allowed here as in every other number.
            std::string_view digits(w.text);
            if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
            unsigned long long v = 0;
            const char* end = digits.data() + digits.size();
            // Read as an unsigned integer and not through toNumber(), which would round large
            // seeds. A minus sign, a fraction, an exponent or a value over 64 bits all fail.
            auto [p, ec] = std::from_chars(digits.data(), end, v);
            if (digits.empty() || ec != std::errc() || p != end)
                in.fail("bad number \"" + w.text + "\" for seed (a whole number >= 0)");
            // A double holds whole numbers exactly up to 9007199254740992, so a seed one higher is
            // rounded down to that here. Code that needs the exact seed has to take it from name.
            c.number = static_cast<double>(v);
            c.name = std::to_string(v);  // exact, beyond double precision
            c.hasNumber = true;
            break;
        }
        case Op::Screenshot:
            c.name = in.text("file name");
            break;
        case Op::Dump:
            // The file name is optional; name stays empty when none is given.
            if (in.more()) c.name = in.text("file name");
            break;
        case Op::Expect:
        case Op::Require:
            // parseCheck reads to the end of the line, so the end() below finds nothing more to
            // refuse.
            c.check = parseCheck(in);
            break;
    }
    in.end();
    return c;
}

}  // namespace

namespace {
// Control bytes (a NUL above all, which would end the message early) shown as \xHH.
std::string visible(const std::string& s) {
    std::string out;
    // The unsigned type matters: where char is signed, the bytes of a UTF-8 letter would be
    // negative, fall below 0x20 and be escaped as if they were control bytes.
    for (unsigned char c : s) {
        // A tab stays as it is; a newline becomes \x0A, which keeps the message on one line.
        if (c < 0x20 && c != '\t') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
}  // namespace

// The message is made visible before it reaches the base class, because what() returns a C string
// that would stop at the first NUL.
ScriptError::ScriptError(std::string file, int line, const std::string& message)
    : std::runtime_error(visible(message)), file_(std::move(file)), line_(line) {}

std::string ScriptError::where() const {
    return file_ + ":" + std::to_string(line_) + ": error: " + what();
}

namespace {
// std::getline removes only the newline, so in a CRLF file the CR is still there; without it in
// this list it would stick to the last word of every line.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}
}  // namespace

// The outer loop runs once per word, the inner one once per character or quoted stretch. `tap @"my
// pic.png"#2 # hi` gives "tap" and "@my pic.png#2", the second with plainFrom 11, just before the
// '#'.
std::vector<Word> splitWords(const std::string& line) {
    std::vector<Word> words;
    size_t i = 0;
    bool comment = false;
    while (i < line.size() && !comment) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size() || line[i] == '#') break;
        Word w;
        while (i < line.size() && !isBlank(line[i])) {
            // '#' starts a comment even right after a word ("wait 1# settle"), except as the
            // #K of an image point, where something other than a blank follows it.
            if (line[i] == '#' && (w.text.empty() || w.text.front() != '@' ||
                                   i + 1 >= line.size() || isBlank(line[i + 1]))) {
                // Ends both loops, but the word gathered so far is still added below: "wait 1#
                // settle" gives "wait" and "1".
                comment = true;
                break;
            }
            if (line[i] == '"') {
                // The next quote always closes; there is no escape, so a word cannot contain a
                // double quote.
                const size_t close = line.find('"', i + 1);
                if (close == std::string::npos) throw std::invalid_argument("unterminated quote");
                w.text.append(line, i + 1, close - i - 1);
                // Moved on by each quoted stretch, so it marks the end of the last one. Plain text
                // that comes before a quoted part in the same word is not searched for #K or an
                // offset.
                w.plainFrom = w.text.size();
                i = close + 1;
            } else {
                w.text += line[i++];
            }
        }
        // Added even when its text is empty, so "" can be written as an argument.
        words.push_back(std::move(w));
    }
    return words;
}

std::string Point::text() const {
    std::string s;
    if (byImage) {
        s = "@" + image;
        // The first sprite is the default, so "@a.png#1" is shown as "@a.png".
        if (k != 1) s += "#" + std::to_string(k);
    } else {
        s = fmtNumber(xy.x) + " " + fmtNumber(xy.y);
    }
    // The offset is shown as a word of its own, however it was joined. The plus is a marker, not a
    // sign: an offset of -3,4 appears as "+-3,4", which toOffset() reads back.
    if (hasOffset) s += " +" + fmtNumber(offset.x) + "," + fmtNumber(offset.y);
    return s;
}

Script parseScript(const std::string& text, const std::string& file) {
    Script script;
    script.file = file;
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is not a word.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // rfind with position 0 tests only the start of the text, so a mark further on is left alone.
    std::istringstream in(text.rfind(kBom, 0) == 0 ? text.substr(kBom.size()) : text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before anything is skipped, so blank and comment lines keep the numbers in step
        // with an editor's.
        ++number;
        std::vector<Word> words;
        try {
            words = splitWords(line);
        } catch (const std::invalid_argument& e) {
            // splitWords does not know the file or the line, so its exception gets them here.
            // Without this step an unterminated quote would leave as std::invalid_argument, which
            // a caller catching ScriptError would miss.
            throw ScriptError(file, number, e.what());
        }
        // Blank and comment lines have no words, and parseCommand must not be called without one.
        if (words.empty()) continue;
        script.commands.push_back(parseCommand(words, file, number));
    }
    return script;
}

// The longest play-through is a few thousand lines.
constexpr size_t kMaxScriptBytes = 16u << 20;

Script loadScript(const std::string& path) {
    // A folder or a FIFO must not pass as an empty script, nor hang the run.
    std::string text, why;
    // At most 16777216 bytes are asked for. Both failures throw, so parsing starts only with the
    // text of a file that was read.
    switch (eng::readRegularFile(path, {.maxBytes = kMaxScriptBytes}, text, why)) {
        case eng::ReadStatus::Missing:
            throw ScriptError(path, 0, "cannot read the script: no such file");
        case eng::ReadStatus::Failed:
            // The reason is added straight after "it ", so the two must read as one sentence.
            throw ScriptError(path, 0, "cannot read the script: it " + why);
        case eng::ReadStatus::Ok:
            break;
    }
    return parseScript(text, path);
}

std::vector<std::filesystem::path> playScriptsIn(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With ec given, a folder that cannot be opened yields an iterator already at its end, so the
    // loop does nothing and the list comes back empty. Subfolders are not searched.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".play") files.push_back(e.path());
    // The iterator gives entries in no set order. They are sorted as text, so "10.play" comes
    // before "2.play"; pad the numbers with zeros to play them in sequence.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace automation
