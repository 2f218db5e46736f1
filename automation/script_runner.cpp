/*
 * Runs the commands of one script against a Driver and turns its checks into a tally of passes and
 * failures. runScript builds a Runner, whose loop hands each command to execute; that calls the
 * driver or, for a check, gets an Outcome from evaluate and books it in result_. Problems travel
 * as exceptions up to the loop, which prints them with the script line and ends the run. The loop
 * sets line_ before each command, because fail and the handlers read it for the location they
 * report.
 */
#include "automation/script_runner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>

namespace automation {
namespace {

constexpr double kDefaultAtTolerance = 1;
constexpr double kDefaultScaleTolerance = 0.01;
constexpr double kDefaultRotationTolerance = 0.1;

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string tol(double t) {
    return " (+-" + num(t) + ")";
}
const char* yesNo(bool b) {
    return b ? "true" : "false";
}

// The texts serve only the failure message, so a branch may fill got with words that fit just the
// failing case, such as "none drawn".
struct Outcome {
    bool pass;
    std::string expected, got;
};

// Keeps references to the driver, script, stream and options, so these must outlive it. result_ is
// never reset, so a second run on the same object would add to the first one's counts.
class Runner {
  public:
    Runner(Driver& d, const Script& s, std::ostream& out, const RunOptions& o)
        : d_(d), script_(s), out_(out), options_(o) {}

    RunResult run() {
        for (const Command& c : script_.commands) {
            line_ = c.line;
            try {
                execute(c);
            } catch (const ScriptError& e) {
                // A ScriptError carries its own location and prints as it is; the other handlers
                // wrap a bare message with the current file and line. Handlers are tried in order,
                // so the general one has to stay last.
                out_ << e.where() << '\n';
                result_.error = true;
            } catch (const DriverError& e) {
                out_ << ScriptError(script_.file, line_, e.what()).where() << '\n';
                result_.error = true;
            } catch (const std::exception& e) {
                // Whatever the game threw, the author learns the line that set it off, and the
                // next script still runs.
                out_ << ScriptError(script_.file, line_, e.what()).where() << '\n';
                result_.error = true;
            }
            // Leaving before the hook means afterCommand is not called for the command that ended
            // the script. A failed expect does not end it, so the hook still runs there.
            if (result_.error || result_.stopped) break;
            if (options_.afterCommand) options_.afterCommand(d_);
        }
        return result_;
    }

  private:
    // Being noreturn lets callers use a pointer or optional right after the test that calls it.
    // The throw lands in run, which marks the result as an error.
    [[noreturn]] void fail(const std::string& message) const {
        throw ScriptError(script_.file, line_, message);
    }

    // An image is looked up when the command runs, not when the script is parsed. The offset is
    // added to either kind of point: 100, 200 with an offset of 10, -5 gives 110, 195.
    eng::Vec2 touchPoint(const Point& p) const {
        eng::Vec2 at = p.byImage ? d_.at(p.image, p.k) : p.xy;
        if (p.hasOffset) at = at + p.offset;
        return at;
    }

    std::vector<eng::Vec2> touchPoints(const std::vector<Point>& ps) const {
        std::vector<eng::Vec2> v;
        for (const Point& p : ps) v.push_back(touchPoint(p));
        return v;
    }

    std::filesystem::path outputPath(const std::string& name) const {
        std::filesystem::path p(name);
        return p.is_absolute() || options_.outputDir.empty() ? p : options_.outputDir / p;
    }

    void execute(const Command& c) {
        switch (c.op) {
            case Op::Wait:
                d_.wait(c.number);
                break;
            case Op::Frames:
                d_.frames(static_cast<int>(c.number));
                break;
            case Op::Tap:
                d_.tap(touchPoint(c.points[0]));
                break;
            case Op::Press:
                d_.press(touchPoint(c.points[0]));
                break;
            case Op::Move:
                d_.move(touchPoint(c.points[0]));
                break;
            case Op::Release:
                d_.release(touchPoint(c.points[0]));
                break;
            case Op::Cancel:
                d_.cancel(touchPoint(c.points[0]));
                break;
            case Op::Drag: {
                const eng::Vec2 from = touchPoint(c.points[0]);
                const eng::Vec2 to = touchPoint(c.points[1]);
                d_.drag(from, to, static_cast<int>(c.number));
                break;
            }
            case Op::Touches:
                d_.touches(c.phase, touchPoints(c.points));
                break;
            case Op::Start:
                d_.start(c.name);
                break;
            case Op::Set:
                if (!d_.setVar(c.name, c.value))
                    fail("cannot set \"" + c.name + "\" to \"" + c.value +
                         "\" (no such variable, or a value of the wrong kind)");
                break;
            case Op::KeyBack:
                d_.keyBack();
                break;
            case Op::Background:
                d_.background();
                break;
            case Op::Foreground:
                d_.foreground();
                break;
            case Op::Seed:
                // The seed is read from its text. stoull throws when that is not a number or does
                // not fit, and run reports it as a script error.
                d_.seed(std::stoull(c.name));
                break;
            case Op::Screenshot:
                if (!d_.screenshot(outputPath(c.name)))
                    fail("could not write the screenshot " + outputPath(c.name).string());
                break;
            case Op::Dump:
                if (c.name.empty()) {
                    out_ << d_.dump();
                } else {
                    // Like a screenshot, a dump may name a folder that is not there yet.
                    const std::filesystem::path file = outputPath(c.name);
                    // The error code overload keeps create_directories from throwing. If the
                    // folder cannot be made, the file does not open and the stream test below
                    // raises the error.
                    std::error_code ec;
                    if (file.has_parent_path())
                        std::filesystem::create_directories(file.parent_path(), ec);
                    std::ofstream f(file);
                    f << d_.dump();
                    if (!f) fail("could not write " + outputPath(c.name).string());
                }
                break;
            case Op::Expect:
            case Op::Require: {
                // evaluate can throw, for example for a missing sprite; the check then counts as
                // neither passed nor failed, and the run ends with an error even for an expect.
                const Outcome o = evaluate(c.check);
                if (o.pass) {
                    ++result_.passed;
                } else {
                    ++result_.failed;
                    out_ << script_.file << ':' << c.line << ": expected " << o.expected << ", got "
                         << o.got << '\n';
                    if (c.op == Op::Require) result_.stopped = true;
                }
                break;
            }
        }
    }

    eng::Node& node(const Point& p) const {
        eng::Node* n = d_.find(p.image, p.k);
        if (!n)
            fail("no sprite showing \"" + p.image + "\"" +
                 (p.k > 1 ? " #" + std::to_string(p.k) : std::string()));
        return *n;
    }

    static Outcome count(const std::string& what, int want, int have) {
        return {want == have, what + " " + std::to_string(want), std::to_string(have)};
    }

    // Leaves the counting to execute. Numbers and points that a kind requires are read unchecked,
    // so a check must arrive with them; numbers that may be left out are tested by size.
    Outcome evaluate(const Check& c) const {
        const auto& n = c.numbers;
        switch (c.kind) {
            case CheckKind::Screen: {
                const std::string s = d_.screen();
                return {s == c.name, "screen " + c.name, s.empty() ? "no screen" : s};
            }
            case CheckKind::Layer:
                return count("layer " + c.name, static_cast<int>(n[0]), d_.layerCount(c.name));
            case CheckKind::Drawn: {
                const int have = d_.drawnCount(c.name);
                if (n.empty()) return {have > 0, "drawn " + c.name, "none drawn"};
                return count("drawn " + c.name, static_cast<int>(n[0]), have);
            }
            case CheckKind::NotDrawn: {
                const int have = d_.drawnCount(c.name);
                return {have == 0, "not-drawn " + c.name, std::to_string(have) + " drawn"};
            }
            case CheckKind::At: {
                const eng::Node& nd = node(*c.point);
                const eng::Size sz = nd.contentSize();
                const eng::Vec2 a = nd.anchor();
                // The anchor is a fraction of the content size, so a node of 80 by 40 anchored at
                // 0.5, 0.5 gives the local point 40, 20, which toWorld then maps. The tolerance
                // holds for each axis alone, so at 1 a node at 101, 201 matches 100, 200.
                const eng::Vec2 w = nd.toWorld({a.x * sz.width, a.y * sz.height});
                const double t = n.size() > 2 ? n[2] : kDefaultAtTolerance;
                const bool pass = std::fabs(w.x - n[0]) <= t && std::fabs(w.y - n[1]) <= t;
                return {pass, c.point->text() + " at " + num(n[0]) + " " + num(n[1]) + tol(t),
                        num(w.x) + " " + num(w.y)};
            }
            case CheckKind::Opacity: {
                const int have = node(*c.point).opacity();
                return count(c.point->text() + " opacity", static_cast<int>(n[0]), have);
            }
            case CheckKind::Scale: {
                const eng::Node& nd = node(*c.point);
                // One number sets both axes, two set x and y, and a third is the tolerance, so a
                // custom tolerance needs both axes written out: 1.5 1.5 0.05.
                const double sx = n[0], sy = n.size() > 1 ? n[1] : n[0];
                const double t = n.size() > 2 ? n[2] : kDefaultScaleTolerance;
                const bool pass =
                    std::fabs(nd.scaleX() - sx) <= t && std::fabs(nd.scaleY() - sy) <= t;
                return {pass, c.point->text() + " scale " + num(sx) + " " + num(sy) + tol(t),
                        num(nd.scaleX()) + " " + num(nd.scaleY())};
            }
            case CheckKind::Rotation: {
                const eng::Node& nd = node(*c.point);
                // Angles are compared as plain numbers without wrapping, so 360 does not match an
                // expected 0.
                const double t = n.size() > 1 ? n[1] : kDefaultRotationTolerance;
                return {std::fabs(nd.rotation() - n[0]) <= t,
                        c.point->text() + " rotation " + num(n[0]) + tol(t), num(nd.rotation())};
            }
            case CheckKind::Store: {
                const bool have = d_.store(c.name);
                return {have == c.flag, "store " + c.name + " " + yesNo(c.flag), yesNo(have)};
            }
            case CheckKind::Var: {
                const auto have = d_.var(c.name);
                // A name the driver does not know throws instead of giving a failed outcome. Known
                // values are compared as text, so 1 and 1.0 differ.
                if (!have) fail("no shared variable \"" + c.name + "\"");
                return {*have == c.value, "var " + c.name + " " + c.value, *have};
            }
            case CheckKind::Sound:
                return count("sound " + c.name, static_cast<int>(n[0]), d_.soundCount(c.name));
            case CheckKind::Playing: {
                const bool have = d_.playing(c.name);
                return {have == c.flag, "playing " + c.name + " " + yesNo(c.flag), yesNo(have)};
            }
            case CheckKind::Host:
                return count("host " + c.name, static_cast<int>(n[0]), d_.hostCalls(c.name));
            case CheckKind::Url:
                return count("url", static_cast<int>(n[0]), d_.urls());
            case CheckKind::Message:
                return count("message", static_cast<int>(n[0]), d_.messages());
            case CheckKind::Particles:
                return count("particles " + c.name, static_cast<int>(n[0]), d_.particles(c.name));
            case CheckKind::File: {
                const bool have = d_.fileExists(c.name);
                return {have, "file " + c.name, "no such file in " + d_.dataDir().string()};
            }
            case CheckKind::Ended:
                return {d_.ended(), "ended", "the game still running"};
        }
        // The switch has no default, so a kind without a case ends up here and counts as a failed
        // check instead of passing unnoticed.
        return {false, c.text, "an unknown check"};
    }

    Driver& d_;
    const Script& script_;
    std::ostream& out_;
    const RunOptions& options_;
    RunResult result_;
    int line_ = 0;
};

}  // namespace

// Counts are summed and the flags stick, so one script with an error marks the total. 3 passed and
// 1 failed plus 2 passed gives 5 and 1.
RunResult& RunResult::operator+=(const RunResult& o) {
    passed += o.passed;
    failed += o.failed;
    error = error || o.error;
    stopped = stopped || o.stopped;
    return *this;
}

RunResult runScript(Driver& driver, const Script& script, std::ostream& out,
                    const RunOptions& options) {
    return Runner(driver, script, out, options).run();
}

std::string summaryLine(const RunResult& r) {
    return std::to_string(r.passed) + " passed, " + std::to_string(r.failed) + " failed";
}

// An error outranks failures, so 3 failures and an error give 2. A failed require needs no case of
// its own, since it is also counted in failed.
int exitCode(const RunResult& r) {
    return r.error ? 2 : (r.failed > 0 ? 1 : 0);
}

}  // namespace automation
