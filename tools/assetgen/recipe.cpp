/*
 * Splits recipe text into operations and gives typed access to their arguments. parseOps works in
 * two passes: characters into tokens, then tokens into names, positional arguments and options. An
 * OpReader wraps one Op, which must outlive it; its getters do not stop on a bad value but record
 * the first problem and still return something, so a caller can read all it needs and must check
 * ok() before relying on the results.
 */
#include "tools/assetgen/recipe.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace assetgen {

// Appends to ops without clearing it, and operations parsed before a bad one stay there when it
// returns false.
bool parseOps(const std::string& recipe, std::vector<Op>& ops, std::string& error) {
    // Split into operations on ';' outside quotes, then into tokens on spaces outside quotes.
    std::vector<std::vector<std::pair<std::string, bool>>> raw(1);  // token, was quoted
    std::string tok;
    bool inQuote = false, quoted = false, any = false;
    // Ends the current token. any tells "no token" from an empty one, so runs of spaces add
    // nothing while "" in quotes is kept as an empty argument.
    auto flush = [&] {
        if (any) raw.back().push_back({tok, quoted});
        tok.clear();
        quoted = any = false;
    };
    for (char c : recipe) {
        if (inQuote) {
            if (c == '"') {
                inQuote = false;
            } else {
                tok += c;
            }
            continue;
        }
        if (c == '"') {
            inQuote = quoted = any = true;
        } else if (c == ';') {
            flush();
            raw.emplace_back();
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            flush();
        } else {
            tok += c;
            any = true;
        }
    }
    if (inQuote) {
        error = "unclosed quote";
        return false;
    }
    flush();
    int index = 0;
    for (auto& toks : raw) {
        ++index;
        // An empty recipe ends up here as operation 1, and so does a trailing ';', which opens an
        // operation with no tokens.
        if (toks.empty()) {
            error = "operation " + std::to_string(index) + " is empty (stray ';'?)";
            return false;
        }
        Op op;
        op.index = index;
        op.name = toks[0].first;
        for (size_t i = 1; i < toks.size(); ++i) {
            const auto& [t, q] = toks[i];
            // A token with quotes anywhere in it is positional even if it contains '=', so drawn
            // text may hold that sign. Otherwise the first '=' splits: "a=b=c" is key "a" with
            // value "b=c".
            size_t eq = q ? std::string::npos : t.find('=');
            if (eq == std::string::npos) {
                op.args.push_back(t);
            } else {
                std::string key = t.substr(0, eq);
                if (key.empty() || !op.opts.emplace(key, t.substr(eq + 1)).second) {
                    error = "operation " + std::to_string(index) + " '" + op.name +
                            "': bad or repeated option '" + t + "'";
                    return false;
                }
            }
        }
        ops.push_back(std::move(op));
    }
    return true;
}

// The end pointer must reach the end of the text, so "3x" fails, and so do infinities and NaN. On
// failure out may still have been overwritten, with 3 in that example.
bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

bool parseList(const std::string& text, std::vector<double>& out, size_t count) {
    out.clear();
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        double v;
        if (!parseNumber(part, v)) return false;
        out.push_back(v);
    }
    return count == 0 ? !out.empty() : out.size() == count;
}

// Keeps the first message and ignores later ones, so follow-on problems do not hide the cause.
void OpReader::fail(const std::string& what) {
    if (error_.empty())
        error_ = "operation " + std::to_string(op_.index) + " '" + op_.name + "': " + what;
}

void OpReader::expectArgs(size_t min, size_t max) {
    if (op_.args.size() < min || op_.args.size() > max)
        fail("takes " +
             (min == max ? std::to_string(min)
                         : std::to_string(min) + " to " + std::to_string(max)) +
             " arguments, got " + std::to_string(op_.args.size()));
}

void OpReader::onlyOptions(std::initializer_list<const char*> known) {
    for (const auto& [k, v] : op_.opts) {
        bool found = false;
        for (const char* n : known) found = found || k == n;
        if (!found) fail("unknown option '" + k + "'");
    }
}

double OpReader::num(size_t i) {
    double v = 0;
    if (i >= op_.args.size()) {
        fail("missing argument " + std::to_string(i + 1));
    } else if (!parseNumber(op_.args[i], v)) {
        fail("argument " + std::to_string(i + 1) + " '" + op_.args[i] + "' is not a number");
    }
    return v;
}

const std::string& OpReader::str(size_t i) {
    // Static because a reference is returned: it must stay valid after the call.
    static const std::string empty;
    if (i >= op_.args.size()) {
        fail("missing argument " + std::to_string(i + 1));
        return empty;
    }
    return op_.args[i];
}

// The fallback stands for a missing key, not for a bad value: "abc" records an error and returns
// the 0 that parseNumber left behind.
double OpReader::opt(const std::string& key, double fallback) {
    auto it = op_.opts.find(key);
    if (it == op_.opts.end()) return fallback;
    double v = fallback;
    if (!parseNumber(it->second, v))
        fail("option " + key + "='" + it->second + "' is not a number");
    return v;
}

// A key given with nothing after the '=' counts as present and returns an empty string, not the
// fallback.
std::string OpReader::optStr(const std::string& key, const std::string& fallback) {
    auto it = op_.opts.find(key);
    return it == op_.opts.end() ? fallback : it->second;
}

}  // namespace assetgen
