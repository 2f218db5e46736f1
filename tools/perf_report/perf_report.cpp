// perf_report OUT.md NOTES.md RESULT.json...: writes the performance page from Google Benchmark's
// JSON. First every goal with the figure that measures it (or "not measured" where no benchmark
// gives it yet), then every benchmark that ran, then the notes kept by hand (the causes profiled
// for the goals not met), copied as they stand. Nothing in the page is typed in by hand but the
// notes: a figure is what the last `./dev bench` measured on this machine.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// A benchmark entry with the program it came from. It keeps its own copy of the JSON, while the
// goals reach the same entries through pointers into the parsed files. The tables of screens and
// of every benchmark go through these in the order the files were given.
struct Run {
    std::string program;
    Json json;
};

// Milliseconds from a run's time in its own unit.
double toMs(const Json& run, const char* field) {
    // Google Benchmark's own default unit is assumed when the entry names none. A missing time
    // field reads as 0 instead of failing, so callers that divide by a time must test it first.
    const std::string unit = run.value("time_unit", "ns");
    const double v = run.value(field, 0.0);
    if (unit == "s") return v * 1e3;
    if (unit == "ms") return v;
    if (unit == "us") return v / 1e3;
    // Whatever is not s, ms or us counts as nanoseconds: 2500000 becomes 2.5 ms.
    return v / 1e6;
}

// What a goal reads from a run: a counter, or its wall time in milliseconds, or the wall time
// divided by the run's argument (a cost per sprite, in nanoseconds), or its wall time over
// another run's (a ratio), or its wall time divided by one of its counters (a cost per listener).
enum class Read { Counter, WallMs, WallNsPerArg, WallOverOther, WallNsPerCounter };

// One row of the goals table. `run` is looked up by exact match, so it must carry each suffix the
// benchmark's name gets, such as "/iterations:3/real_time"; a name that differs at all shows as
// "did not run".
struct Goal {
    const char* figure;
    const char* run;  // the benchmark's full name
    // Decides which of the later fields count: `counter` for Counter and WallNsPerCounter, `other`
    // for WallOverOther. The rest leave them empty or null.
    Read read;
    const char* counter;
    // "ms" is special: the figure and the goal then go through duration(), which may print them as
    // us or ns. Other units are printed as they stand after the number, so the figure must already
    // be in them.
    const char* unit;
    double goal;  // NaN: no goal of its own, shown for comparison
    // True where a larger figure is better, such as a speed; false for times, sizes and ratios. A
    // figure exactly on the goal meets it either way.
    bool atLeast;
    const char* other = nullptr;  // WallOverOther: the run divided by
    // What a figure shown for comparison, with no goal of its own, is to show.
    const char* noGoal = "none of its own (linear: the cost per item stays flat)";
};

// NaN is unequal even to itself, so a row without a goal has to be recognised with std::isnan, not
// with ==.
constexpr double kNone = NAN;
// One frame at 60 per second, about 16.67 ms, printed as "16.7 ms".
constexpr double kFrameMs = 1000.0 / 60;

// clang-format off
const Goal kGoals[] = {
    {"Headless speed, every bundled activity from the main menu", "BM_EveryActivityPlayedThrough/iterations:3/real_time", Read::Counter, "x_real_time", "x real time", 2000, true},
    {"Longest frame from 30 before to 30 after a camera tap, in a window under Xvfb", "BM_WindowCameraTap/iterations:1/real_time", Read::Counter, "longest_frame_ms", "ms", kFrameMs, false},
    {"Camera tap to the file on disk, the slowest tap, in a window under Xvfb", "BM_WindowCameraTap/iterations:1/real_time", Read::Counter, "tap_to_disk_max_ms", "ms", 100, false},
    {"Cold start to the first presented frame, in a window under Xvfb", "BM_ColdStartToFirstPresent/iterations:5/manual_time", Read::WallMs, "", "ms", 1000, false},
    {"The game's share of peak RSS over the eleven activities in a window under Xvfb, against a bare SDL window on the same renderer", "BM_PeakMemoryEveryActivityInAWindow/iterations:1/real_time", Read::Counter, "game_share_mb", "MB", 40, false},
    {"Engine draw of 100 sprites against raw SDL_RenderGeometry of the same quads (software target)", "BM_EngineDraw/100", Read::WallOverOther, "", "x", 1.25, false, "BM_RawRenderGeometry/100"},
    {"Engine draw of 1,000 sprites against raw SDL_RenderGeometry of the same quads (software target)", "BM_EngineDraw/1000", Read::WallOverOther, "", "x", 1.25, false, "BM_RawRenderGeometry/1000"},
    {"Engine draw of 10,000 sprites against raw SDL_RenderGeometry of the same quads (software target)", "BM_EngineDraw/10000", Read::WallOverOther, "", "x", 1.25, false, "BM_RawRenderGeometry/10000"},
    {"Headless speed, ten minutes on the menus", "BM_TenMinutesOnTheMenus/iterations:3/real_time", Read::Counter, "x_real_time", "x real time", 200, true},
    {"Camera tap to the file on disk (headless, software target)", "BM_CaptureTapToFile/real_time", Read::WallMs, "", "ms", 100, false},
    {"Longest frame around a camera tap (headless, software target, unpaced)", "BM_CaptureTapToFile/real_time", Read::Counter, "longest_frame_ms", "ms", kFrameMs, false},
    {"Main menu frame, update only", "BM_MainMenuFrame/0", Read::WallMs, "", "ms", kFrameMs, false},
    {"Main menu frame, update and draw list", "BM_MainMenuFrame/1", Read::WallMs, "", "ms", kFrameMs, false},
    {"Cake mixing frame", "BM_MixingFrame", Read::WallMs, "", "ms", kFrameMs, false},
    {"Cake mixing frame with its draw list", "BM_MixingFrameWithDrawList", Read::WallMs, "", "ms", kFrameMs, false},
    {"Pizza baking frame", "BM_PizzaBakingFrame", Read::WallMs, "", "ms", kFrameMs, false},
    {"Pizza baking frame with its draw list", "BM_PizzaBakingFrameWithDrawList", Read::WallMs, "", "ms", kFrameMs, false},
    {"Cake screen 1 build, warm", "BM_BuildWarm/CakeMakerView", Read::WallMs, "", "ms", kFrameMs, false},
    {"Cake screen 2 build, warm", "BM_BuildWarm/cakeMakerView_2", Read::WallMs, "", "ms", kFrameMs, false},
    {"Cake screen 3 build, warm", "BM_BuildWarm/cakeMakerView_3", Read::WallMs, "", "ms", kFrameMs, false},
    {"Update, 100 running actions, per action", "BM_EngineUpdate/100", Read::WallNsPerArg, "", "ns", kNone, false},
    {"Update, 1,000 running actions, per action", "BM_EngineUpdate/1000", Read::WallNsPerArg, "", "ns", kNone, false},
    {"Update, 10,000 running actions, per action", "BM_EngineUpdate/10000", Read::WallNsPerArg, "", "ns", kNone, false},
    {"Update, 100,000 running actions, per action", "BM_EngineUpdate/100000", Read::WallNsPerArg, "", "ns", kNone, false},
    {"Update with input and timers, 100 sprites, per sprite", "BM_EngineUpdateWithInputAndTimers/100", Read::WallNsPerArg, "", "ns", kNone, false},
    {"Update with input and timers, 1,000 sprites, per sprite", "BM_EngineUpdateWithInputAndTimers/1000", Read::WallNsPerArg, "", "ns", kNone, false},
    {"Update with input and timers, 10,000 sprites, per sprite", "BM_EngineUpdateWithInputAndTimers/10000", Read::WallNsPerArg, "", "ns", kNone, false},
    {"Update with input and timers, 100,000 sprites, per sprite", "BM_EngineUpdateWithInputAndTimers/100000", Read::WallNsPerArg, "", "ns", kNone, false},
    {"Touch dispatch, 100 sprites, only the scene listens, per event", "BM_TouchDispatch/100/0", Read::WallMs, "", "ms", kNone, false, nullptr, "none of its own (flat: an event meets only the listeners, not the whole tree)"},
    {"Touch dispatch, 1,000 sprites, only the scene listens, per event", "BM_TouchDispatch/1000/0", Read::WallMs, "", "ms", kNone, false, nullptr, "none of its own (flat: an event meets only the listeners, not the whole tree)"},
    {"Touch dispatch, 10,000 sprites, only the scene listens, per event", "BM_TouchDispatch/10000/0", Read::WallMs, "", "ms", kNone, false, nullptr, "none of its own (flat: an event meets only the listeners, not the whole tree)"},
    {"Touch dispatch, 100,000 sprites, only the scene listens, per event", "BM_TouchDispatch/100000/0", Read::WallMs, "", "ms", kNone, false, nullptr, "none of its own (flat: an event meets only the listeners, not the whole tree)"},
    {"Touch dispatch, 100 sprites, every sprite listens, per listener", "BM_TouchDispatch/100/1", Read::WallNsPerCounter, "listeners", "ns", kNone, false, nullptr, "none of its own (each event reaches every listener; beyond 10,000 the cost per listener grows with cache misses, see the notes)"},
    {"Touch dispatch, 1,000 sprites, every sprite listens, per listener", "BM_TouchDispatch/1000/1", Read::WallNsPerCounter, "listeners", "ns", kNone, false, nullptr, "none of its own (each event reaches every listener; beyond 10,000 the cost per listener grows with cache misses, see the notes)"},
    {"Touch dispatch, 10,000 sprites, every sprite listens, per listener", "BM_TouchDispatch/10000/1", Read::WallNsPerCounter, "listeners", "ns", kNone, false, nullptr, "none of its own (each event reaches every listener; beyond 10,000 the cost per listener grows with cache misses, see the notes)"},
    {"Touch dispatch, 100,000 sprites, every sprite listens, per listener", "BM_TouchDispatch/100000/1", Read::WallNsPerCounter, "listeners", "ns", kNone, false, nullptr, "none of its own (each event reaches every listener; beyond 10,000 the cost per listener grows with cache misses, see the notes)"},
};

// clang-format on

std::string number(double v) {
    char buf[64];
    // Keeps about three significant digits without an exponent for large values: 1234.6 gives
    // "1235", 16.667 gives "16.7", 0.01234 gives "0.0123". The size is taken without the sign, so
    // negative values get the same precision. %.3g also drops trailing zeros, so 2.0 prints as
    // "2".
    if (std::fabs(v) >= 100)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else if (std::fabs(v) >= 10)
        std::snprintf(buf, sizeof buf, "%.1f", v);
    else
        std::snprintf(buf, sizeof buf, "%.3g", v);
    return buf;
}

// A time given in milliseconds, in the unit that reads best.
std::string duration(double ms) {
    // 0.25 gives "250 us" and 0.00042 gives "420 ns". Zero falls through to the last line and
    // prints as "0 ns".
    if (ms >= 1) return number(ms) + " ms";
    if (ms >= 1e-3) return number(ms * 1e3) + " us";
    return number(ms * 1e6) + " ns";
}

// Turns a run into the goal's figure, in the goal's unit. An empty result means the figure can't
// be had, and the goal then counts as not met. The caller has already ruled out a run that failed;
// only the second run of a ratio is checked for that here.
std::optional<double> readGoal(const Goal& g, const Json& run,
                               const std::map<std::string, const Json*>& byName) {
    switch (g.read) {
        case Read::Counter:
            // Google Benchmark writes user counters as plain keys next to the name and the times,
            // so a counter is found by its name in the entry itself.
            if (!run.contains(g.counter)) return std::nullopt;
            return run[g.counter].get<double>();
        case Read::WallMs:
            return toMs(run, "real_time");
        case Read::WallNsPerArg: {
            const std::string name = run.value("name", "");
            // The argument is whatever follows the last slash: "BM_EngineUpdate/1000" gives 1000.
            // A goal read this way therefore needs a run whose name ends in its number; with a
            // suffix such as "/real_time" std::stod would throw.
            const double n = std::stod(name.substr(name.rfind('/') + 1));
            // Milliseconds to nanoseconds, then shared out: 0.05 ms over 1000 items is 50 ns each.
            return toMs(run, "real_time") * 1e6 / n;
        }
        case Read::WallNsPerCounter: {
            // Written as "not greater than zero" so that NaN is turned away as well as zero,
            // before the division below.
            if (!run.contains(g.counter) || !(run[g.counter].get<double>() > 0))
                return std::nullopt;
            return toMs(run, "real_time") * 1e6 / run[g.counter].get<double>();
        }
        case Read::WallOverOther: {
            const auto other = byName.find(g.other);
            // A ratio needs both runs, so a missing or failed second one leaves the goal without a
            // figure.
            if (other == byName.end() || other->second->value("error_occurred", false))
                return std::nullopt;
            const double below = toMs(*other->second, "real_time");
            // toMs gives 0 for a missing time, which would make the ratio infinite.
            if (!(below > 0)) return std::nullopt;
            // 2.5 ms over 2.0 ms gives 1.25, which just meets a goal of 1.25.
            return toMs(run, "real_time") / below;
        }
    }
    return std::nullopt;
}

std::string escapePipes(std::string s) {
    // A bare pipe would end the Markdown table cell. The step of 2 passes over the backslash and
    // the pipe just written; a step of 1 would find the same pipe again and never end.
    for (size_t at = 0; (at = s.find('|', at)) != std::string::npos; at += 2)
        s.replace(at, 1, "\\|");
    return s;
}

// Every screen's row from bench_screens: its build with a cold and a warm texture cache and one
// frame (update and draw list) with its idle actions, each against the frame's budget (in a
// window a screen is built inside one frame, and cold: a scene left lets go of its pictures).
// Returns how many screens go over it.
int writeScreens(std::ostringstream& md, const std::vector<Run>& runs) {
    // Gathers up to three runs of one screen. An empty optional means that run was not in the
    // results, which keeps it apart from a time of 0.
    struct Row {
        std::optional<double> cold, warm, frame;
        std::optional<double> actions;
        // One failed run marks the whole screen, even when its other runs gave times.
        bool failed = false;
    };
    // Keyed by screen, so the runs may come in any order and from several files, and the table
    // comes out sorted by name.
    std::map<std::string, Row> rows;
    for (const Run& r : runs) {
        const std::string name = r.json.value("name", "");
        // rfind with position 0 can only match at the start, which makes it a test for the prefix.
        const bool build = name.rfind("BM_ScreenBuild/", 0) == 0;
        if (!build && name.rfind("BM_ScreenFrame/", 0) != 0) continue;
        const size_t start = name.find('/') + 1;
        const size_t end = name.find('/', start);
        // "BM_ScreenBuild/Menu/cold" has start 15 and end 19, which gives "Menu". Without a second
        // slash `end` is npos and the length runs past the end, so substr takes all that is left.
        const std::string screen = name.substr(start, end - start);
        // The row is made before the error check, so a screen whose runs all failed still appears
        // in the table and in the count.
        Row& row = rows[screen];
        if (r.json.value("error_occurred", false)) {
            row.failed = true;
            continue;
        }
        const double ms = toMs(r.json, "real_time");
        if (!build) {
            row.frame = ms;
            if (r.json.contains("running_actions"))
                row.actions = r.json["running_actions"].get<double>();
        } else if (name.find("/cold", end) != std::string::npos) {
            row.cold = ms;
        } else {
            // A build without "/cold" after the screen's name counts as warm.
            row.warm = ms;
        }
    }
    // With no screen benchmarks among the results the whole section is left out and nothing is
    // added to the count.
    if (rows.empty()) return 0;
    md << "## Every screen\n\nBuilt with a cold and a warm texture cache, and one frame (update "
          "and draw list) three seconds after it opened, with the idle actions then running "
          "(`bench_screens`). Goal: each within a frame, "
       << duration(kFrameMs)
       << " (in a window a screen is built inside one frame, and cold).\n\n"
          "| Screen | Build, cold | Build, warm | Frame | Idle actions | Met |\n"
          "| --- | --- | --- | --- | --- | --- |\n";
    int over = 0;
    const auto cell = [](const std::optional<double>& ms) {
        return ms ? duration(*ms) : std::string("did not run");
    };
    for (const auto& [screen, row] : rows) {
        bool met = !row.failed;
        // All three times must be there and within the frame. `ms` is tested before it is
        // dereferenced, so a missing run makes the screen unmet. The idle actions are shown but
        // not judged.
        for (const auto& ms : {row.cold, row.warm, row.frame}) met = met && ms && *ms <= kFrameMs;
        over += met ? 0 : 1;
        md << "| " << screen << " | " << cell(row.cold) << " | " << cell(row.warm) << " | "
           << cell(row.frame) << " | " << (row.actions ? number(*row.actions) : "-") << " | "
           << (row.failed ? "**failed to run**"
               : met      ? "yes"
                          : "**no**")
           << " |\n";
    }
    md << "\n" << over << " of " << rows.size() << " screen(s) over a frame or not measured.\n\n";
    return over;
}

}  // namespace

int main(int argc, char** argv) {
    // At least one result file is required. The exit status is 2 for wrong usage and 1 when the
    // page can't be written.
    if (argc < 4) {
        std::cerr << "usage: perf_report OUT.md NOTES.md RESULT.json...\n";
        return 2;
    }
    std::vector<Run> runs;
    // Points into `files`, so that vector must stay unchanged from here on for as long as the
    // goals are read.
    std::map<std::string, const Json*> byName;
    Json context;
    std::vector<Json> files;
    // argc is more than the number of result files, so the vector never has to move its documents
    // while it is filled.
    files.reserve(static_cast<size_t>(argc));
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i]);
        // The false makes the parser return a discarded value instead of throwing. A file that
        // can't be opened reads as empty input and ends up the same way, so one bad result is
        // skipped with a message and the rest still make a page.
        Json j = Json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.contains("benchmarks")) {
            std::cerr << "perf_report: " << argv[i] << " is not a benchmark result; skipped\n";
            continue;
        }
        files.push_back(std::move(j));
    }
    for (const Json& j : files) {
        // The machine line comes from the first file that gives a context; later files don't
        // change it.
        if (context.is_null()) context = j["context"];
        const std::string program = j["context"].value("executable", "");
        for (const Json& b : j["benchmarks"]) {
            // Drops aggregates such as the mean or median over repetitions. An entry that doesn't
            // state its type counts as a real run.
            if (b.value("run_type", "iteration") != "iteration") continue;
            // Keeps only the file name of the program's path. With no slash rfind gives npos, and
            // npos + 1 wraps to 0, so the whole name stays.
            runs.push_back({program.substr(program.rfind('/') + 1), b});
            // When a name comes up more than once the last entry wins for the goals, while `runs`
            // keeps each of them.
            byName[b.value("name", "")] = &b;
        }
    }

    std::ostringstream md;
    md << "# Performance\n\n"
       << "Written by `./dev bench` from the benchmarks' JSON (`build/bench-results/`); do not "
          "edit by hand\n(the notes at the end come from `bench/performance_notes.md`).\n\n";
    // Null when no result file was accepted. The page is still written then, with the goals shown
    // as "did not run".
    if (!context.is_null())
        md << "Measured " << context.value("date", "") << " on " << context.value("num_cpus", 0)
           << " CPUs at " << context.value("mhz_per_cpu", 0) << " MHz, Google Benchmark built as "
           << context.value("library_build_type", "") << ". Wall times; a shared machine.\n\n";

    md << "## Goals\n\n| Figure | Measured | Goal | Met |\n| --- | --- | --- | --- |\n";
    int unmet = 0;
    for (const Goal& g : kGoals) {
        const auto it = byName.find(g.run);
        std::optional<double> v;
        bool failed = false;
        if (it != byName.end()) {
            failed = it->second->value("error_occurred", false);
            // `v` stays empty for a run that is absent, one that failed and one that lacks what
            // the goal reads. Only the failed one gets its own wording below.
            if (!failed) v = readGoal(g, *it->second, byName);
        }
        md << "| " << g.figure << " (`" << g.run << "`) | ";
        if (v)
            md << (std::string(g.unit) == "ms" ? duration(*v) : number(*v) + ' ' + g.unit);
        else
            md << (failed ? "failed to run" : "did not run");
        md << " | ";
        // Rows for comparison end here, so they never add to the unmet count.
        if (std::isnan(g.goal)) {
            md << g.noGoal << " | - |\n";
            continue;
        }
        md << (g.atLeast ? ">= " : "<= ")
           << (std::string(g.unit) == "ms" ? duration(g.goal) : number(g.goal) + ' ' + g.unit)
           << " | ";
        // A goal without a figure is not met, so a benchmark that was not run counts against the
        // total just like a slow one. `v` is tested first because it may be empty.
        const bool met = v && (g.atLeast ? *v >= g.goal : *v <= g.goal);
        unmet += met ? 0 : 1;
        md << (met ? "yes" : "**no**") << " |\n";
    }
    md << "\n" << unmet << " goal(s) not met.\n\n";

    // The goals' own count is already in the page by now, so this sum of goals and screens shows
    // only in the closing console line.
    unmet += writeScreens(md, runs);

    md << "## Every benchmark\n\n| Program | Benchmark | Wall | CPU | Counters |\n"
          "| --- | --- | --- | --- | --- |\n";
    for (const Run& r : runs) {
        const Json& b = r.json;
        md << "| " << r.program << " | `" << escapePipes(b.value("name", "")) << "` | ";
        // The error message takes the Wall cell, and the two empty cells keep the row at five
        // columns.
        if (b.value("error_occurred", false)) {
            md << "error: " << escapePipes(b.value("error_message", "")) << " | | |\n";
            continue;
        }
        md << duration(toMs(b, "real_time")) << " | " << duration(toMs(b, "cpu_time")) << " | ";
        std::string counters;
        // The keys that belong to the report format itself. Any other numeric key is taken for a
        // counter, so a numeric field that is not one has to be listed here or it will show up in
        // the Counters column.
        static const char* const kFields[] = {"name",
                                              "family_index",
                                              "per_family_instance_index",
                                              "run_name",
                                              "run_type",
                                              "repetitions",
                                              "repetition_index",
                                              "threads",
                                              "iterations",
                                              "real_time",
                                              "cpu_time",
                                              "time_unit",
                                              "label",
                                              "error_occurred",
                                              "error_message",
                                              "aggregate_name",
                                              "aggregate_unit",
                                              "big_o",
                                              "rms"};
        for (const auto& [key, value] : b.items()) {
            bool field = false;
            for (const char* f : kFields) field |= key == f;
            // Counters are numbers, so strings, booleans and nested values are passed over.
            if (field || !value.is_number()) continue;
            counters += (counters.empty() ? "" : ", ") + key + " " + number(value.get<double>());
        }
        // The label is text and would be missed by the loop above, so it is added by itself after
        // the counters.
        if (b.contains("label") && !b["label"].get<std::string>().empty())
            counters += (counters.empty() ? "" : ", ") + b["label"].get<std::string>();
        md << escapePipes(counters) << " |\n";
    }

    std::ifstream notes(argv[2]);
    // Without a notes file the page simply ends after the tables. An empty one sets the fail bit
    // on `md`, so this has to stay the last write to it; str() still returns the full text.
    if (notes) md << "\n" << notes.rdbuf();
    // Opening the file empties the old page, so it waits until the whole text is ready. If reading
    // the JSON throws before this point, the previous page is left as it was.
    std::ofstream out(argv[1]);
    out << md.str();
    // A failed open leaves the stream in a failed state and the write then does nothing, so one
    // check here covers both.
    if (!out) {
        std::cerr << "perf_report: cannot write " << argv[1] << '\n';
        return 1;
    }
    std::cout << "perf_report: " << argv[1] << ": " << runs.size() << " benchmarks, " << unmet
              << " measured goal(s) not met\n";
    // Unmet goals don't change the exit status; a script that wants to fail on them must read the
    // page or the line above.
    return 0;
}
