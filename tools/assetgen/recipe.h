#pragma once
// Recipes: the last manifest column, a list of operations split by ';'. Each operation is a name,
// positional arguments and key=value options; "double quotes" keep spaces inside one argument.
//   emoji 1F382 0.1 0.1 0.9 0.9 rot=10 ; text "Dress Up" 0.5 0.5 0.6 #ffffff

#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct Op {
    int index = 0;  // 1-based position in the recipe, for error messages
    std::string name;
    std::vector<std::string> args;
    std::map<std::string, std::string> opts;
};

bool parseOps(const std::string& recipe, std::vector<Op>& ops, std::string& error);

// Strict number parsing: the whole text must be a number.
bool parseNumber(const std::string& text, double& out);
// "a,b,c" into numbers; false unless exactly `count` numbers (count 0: any count >= 1).
bool parseList(const std::string& text, std::vector<double>& out, size_t count);

// Reads options and reports the first problem; keeps recipe code short.
class OpReader {
  public:
    explicit OpReader(const Op& op) : op_(op) {}
    size_t argCount() const { return op_.args.size(); }
    double num(size_t i);  // positional number
    const std::string& str(size_t i);
    double opt(const std::string& key, double fallback);
    std::string optStr(const std::string& key, const std::string& fallback);
    bool has(const std::string& key) const { return op_.opts.count(key) != 0; }
    void expectArgs(size_t min, size_t max);
    // Fails on options not in `known` (a typo must not silently draw the default).
    void onlyOptions(std::initializer_list<const char*> known);
    void fail(const std::string& what);
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    const Op& op_;
    std::string error_;
};

}  // namespace assetgen
