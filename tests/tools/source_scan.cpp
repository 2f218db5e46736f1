/*
 * Walks the source folders and gathers two things into one SourceScan: the string literals that
 * name assets, each with its place, and the names of the classes defined. Each file is read whole;
 * stringLiterals splits out the literals, namesAsset filters them, and isPattern decides which
 * ones patternRegex turns into a matcher. Class names come from a second pass, a regex over a copy
 * of the same text. isPattern and patternRegex share one hole regex, so they agree on what a
 * number hole is.
 */
#include "tests/tools/source_scan.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace assetcheck {

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the subtraction would wrap round for a string shorter than
    // the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// printf-style integer holes and std::format's "{}".
const std::regex& holeRegex() {
    // Takes "%d", "%02d" and "{}", but not "%s" or a brace pair with a format inside. Static, so
    // it is compiled once.
    static const std::regex r(R"(%0?[0-9]*[diu]|\{\})");
    return r;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

bool namesAsset(const std::string& s) {
    if (s.empty() || s[0] == '.') return false;  // a bare extension is not a name
    for (const char* ext : {".png", ".mp3", ".wav", ".plist"})
        if (endsWith(s, ext)) return true;
    return false;
}

bool isPattern(const std::string& s) {
    return std::regex_search(s, holeRegex());
}

std::regex patternRegex(const std::string& literal) {
    std::string out;
    // With -1 and 0 the iterator yields the text between holes and the holes in turn:
    // "card_%02d.png" comes as "card_", "%02d" and ".png", and ends up as card_[0-9]+\.png.
    std::sregex_token_iterator it(literal.begin(), literal.end(), holeRegex(), {-1, 0});
    for (std::sregex_token_iterator end; it != end; ++it) {
        std::string part = *it;
        if (std::regex_match(part, holeRegex())) {
            out += "[0-9]+";
            continue;
        }
        for (char c : part) {
            // Without the backslash the dot of ".png" would match other characters too.
            if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
            out += c;
        }
    }
    return std::regex(out);
}

std::vector<std::pair<int, std::string>> stringLiterals(const std::string& src) {
    std::vector<std::pair<int, std::string>> out;
    int line = 1;
    size_t i = 0, n = src.size();
    while (i < n) {
        char c = src[i];
        if (c == '\n') {
            ++line, ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            while (i < n && src[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(src[i] == '*' && src[i + 1] == '/')) line += src[i++] == '\n';
            // After an unclosed comment this steps past the end, which just stops the outer loop.
            i += 2;
        } else if (c == '\'') {
            // Character literal: skip it so '"' does not open a string.
            ++i;
            while (i < n && src[i] != '\'' && src[i] != '\n') i += src[i] == '\\' ? 2 : 1;
            ++i;
        } else if (c == 'R' && i + 1 < n && src[i + 1] == '"' &&
                   (i == 0 ||
                    !(std::isalnum(static_cast<unsigned char>(src[i - 1])) || src[i - 1] == '_'))) {
            size_t open = src.find('(', i + 2);
            if (open == std::string::npos) break;
            // The raw string's own delimiter is part of its end: R"x(a"b)x" closes at )x", so the
            // quote after a stays in the text.
            std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            size_t end = src.find(close, open + 1);
            if (end == std::string::npos) break;
            // Taken before the body's newlines are counted, so a raw string over several lines is
            // reported where it opens.
            int at = line;
            std::string body = src.substr(open + 1, end - open - 1);
            for (char b : body) line += b == '\n';
            out.push_back({at, body});
            i = end + close.size();
        } else if (c == '"') {
            std::string s;
            ++i;
            while (i < n && src[i] != '"' && src[i] != '\n') {
                if (src[i] == '\\' && i + 1 < n) {
                    // A backslash and its character are taken together, so \" adds a quote to the
                    // text instead of closing it.
                    char e = src[i + 1];
                    s += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    i += 2;
                } else {
                    s += src[i++];
                }
            }
            ++i;
            out.push_back({line, s});
        } else {
            ++i;
        }
    }
    return out;
}

SourceScan scanSources(const fs::path& root, const std::vector<std::string>& folders) {
    SourceScan scan;
    // A definition, not a forward declaration: the name is followed by a base list or a body.
    static const std::regex classDef(R"(\b(?:class|struct)\s+([A-Za-z_]\w*)\s*(?:final\s*)?[:{])");
    for (const std::string& folder : folders) {
        std::error_code ec;
        // A folder that is not there is passed over without an error, so a wrong root gives an
        // empty scan; callers have to check for that.
        if (!fs::is_directory(root / folder, ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder, ec)) {
            std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() ||
                (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc"))
                continue;
            std::string src = readAll(entry.path());
            // generic_string writes forward slashes on every platform, so places read alike, as in
            // "menus/typo_screen.cpp:3".
            std::string rel = fs::relative(entry.path(), root).generic_string();
            for (auto& [line, text] : stringLiterals(src)) {
                if (!namesAsset(text)) continue;
                NameUse use;
                use.where = rel + ":" + std::to_string(line);
                use.text = text;
                use.pattern = isPattern(text);
                // Plain names keep a default regex, so test the pattern flag before matching with
                // it.
                if (use.pattern) use.regex = patternRegex(text);
                scan.names.push_back(std::move(use));
            }
            // Class names are looked for in the code with comments and strings blanked out.
            std::string code = src;
            for (size_t i = 0; i < code.size(); ++i) {
                if (code[i] == '/' && i + 1 < code.size() && code[i + 1] == '/')
                    while (i < code.size() && code[i] != '\n') code[i++] = ' ';
            }
            for (std::sregex_iterator it(code.begin(), code.end(), classDef), end; it != end; ++it)
                scan.classes.insert((*it)[1]);
        }
    }
    return scan;
}

}  // namespace assetcheck
