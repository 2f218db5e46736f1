/*
 * Turns manifest text into checked Row values, collecting problems instead of stopping at the
 * first. parseManifest cuts each line into trimmed columns, then checks name, kind, repetition,
 * size, users and recipe in that order; a row is dropped at its first problem and reading goes on
 * with the next line. The kind has to be known before the size column is read, since it picks the
 * size parser. The text arrives as a string, so reading the disk stays separate in readFile.
 */
#include "tools/assetgen/manifest.h"

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace assetgen {

namespace {

// Text of nothing but whitespace gives an empty string. A carriage return counts as whitespace, so
// lines ending in CR LF parse like any others.
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// File names become paths inside the pack folder: a plain name only, so no row can write
// outside the pack (no separators, no "..", no hidden files, no control characters).
bool plainFileName(const std::string& f) {
    if (f.empty() || f[0] == '.' || f.size() > 120) return false;
    // Read as unsigned char so that bytes from 0x80 up, as in UTF-8 names, are not negative and do
    // not fall under the control character test.
    for (unsigned char c : f)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

// Empty text fails too, which is how a gap such as "A,,B" in the 'used by' column is caught.
bool identifier(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

bool parseImageSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t a = 0, b = 0;
        w = std::stoi(s.substr(0, x), &a);
        h = std::stoi(s.substr(x + 1), &b);
        // Both numbers must use up their whole side of the 'x'. For "120x80", x is 3, a is 3 and b
        // is 2, which matches 6 - 3 - 1; for "120x80px" b is still 2 but 4 characters follow the
        // 'x', so it fails.
        if (a != x || b != s.size() - x - 1) return false;
    } catch (...) {
        return false;
    }
    return w >= 1 && h >= 1 && w <= 4096 && h <= 4096;
}

// Splits on whitespace, so "1.0s loop" gives "1.0s" and "loop". The 's' must touch the number:
// "0.25 s" fails because its first word does not end in 's'. A third word, or a second one other
// than "loop", is refused.
bool parseSoundLength(const std::string& s, double& seconds, bool& loop) {
    std::istringstream in(s);
    std::string len, word, extra;
    in >> len >> word >> extra;
    if (!extra.empty() || len.size() < 2 || len.back() != 's') return false;
    loop = word == "loop";
    if (!word.empty() && !loop) return false;
    try {
        size_t used = 0;
        seconds = std::stod(len.substr(0, len.size() - 1), &used);
        if (used != len.size() - 1) return false;
    } catch (...) {
        return false;
    }
    return seconds > 0.005 && seconds <= 30;
}

}  // namespace

// The comparison is case-sensitive, so "A.PNG" has no kind. out is left untouched when the result
// is false.
bool kindOf(const std::string& file, Kind& out) {
    if (endsWith(file, ".png")) {
        out = Kind::Image;
    } else if (endsWith(file, ".mp3") || endsWith(file, ".wav")) {
        out = Kind::Sound;
    } else if (endsWith(file, ".plist")) {
        out = Kind::Particles;
    } else {
        return false;
    }
    return true;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    // Tests the file stream, not ss: copying an empty file sets the fail bit on ss, yet it counts
    // as a successful read of an empty string.
    return !in.bad();
}

// Appends to rows and errors without clearing them. Good rows are kept even when others fail, so
// the return value has to be checked before rows is taken as the whole manifest.
bool parseManifest(const std::string& text, const std::string& source, std::vector<Row>& rows,
                   std::vector<std::string>& errors) {
    size_t before = errors.size();
    std::set<std::string> seen;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        size_t start = 0;
        // Each bar closes one column and the rest of the line is the last, so three bars make four
        // columns. Quotes mean nothing at this stage: a '|' inside a quoted recipe string still
        // splits the row.
        for (size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
            cols.push_back(trim(line.substr(start, bar - start)));
        cols.push_back(trim(line.substr(start)));
        auto fail = [&](const std::string& file, const std::string& what) {
            errors.push_back(source + ":" + std::to_string(lineNo) + ": " +
                             (file.empty() ? "" : file + ": ") + what);
        };
        if (cols.size() != 4) {
            fail(cols.empty() ? "" : cols[0],
                 "expected 4 columns 'file | size | used by | recipe', found " +
                     std::to_string(cols.size()));
            continue;
        }
        Row row;
        row.line = lineNo;
        row.file = cols[0];
        row.recipe = cols[3];
        if (!plainFileName(row.file)) {
            fail(row.file, "not a plain file name");
            continue;
        }
        if (!kindOf(row.file, row.kind)) {
            fail(row.file, "unknown file type (want .png, .mp3, .wav or .plist)");
            continue;
        }
        // The name is recorded before the size, users and recipe are checked, so a second row for
        // the same file is reported even if the first was dropped for one of those.
        if (!seen.insert(row.file).second) {
            fail(row.file, "listed twice");
            continue;
        }
        bool sizeOk = false;
        switch (row.kind) {
            case Kind::Image:
                sizeOk = parseImageSize(cols[1], row.width, row.height);
                break;
            case Kind::Sound:
                sizeOk = parseSoundLength(cols[1], row.seconds, row.loop);
                break;
            case Kind::Particles:
                sizeOk = cols[1] == "-";
                break;
        }
        if (!sizeOk) {
            const char* want = row.kind == Kind::Image   ? "WxH pixels, e.g. 120x80"
                               : row.kind == Kind::Sound ? "a length like 0.25s or 1.0s loop"
                                                         : "-";
            fail(row.file, "bad size '" + cols[1] + "' (want " + want + ")");
            continue;
        }
        std::istringstream users(cols[2]);
        for (std::string u; std::getline(users, u, ',');) {
            u = trim(u);
            if (!identifier(u)) {
                fail(row.file,
                     "bad 'used by' entry '" + u + "' (want class names, comma-separated)");
                // The break leaves only the loop over users; clearing sizeOk makes the check after
                // it drop the row without a second message.
                sizeOk = false;
                break;
            }
            row.usedBy.push_back(u);
        }
        if (!sizeOk) continue;
        if (row.usedBy.empty()) {
            fail(row.file, "empty 'used by' column");
            continue;
        }
        if (row.recipe.empty()) {
            fail(row.file, "empty recipe");
            continue;
        }
        rows.push_back(std::move(row));
    }
    // Compared with the count on entry, because errors may already hold messages from the caller.
    return errors.size() == before;
}

}  // namespace assetgen
