/*
 * Compares the asset names found in the sources with the manifest rows and the files of the pack
 * directory, and turns each mismatch into one line of text. unknownNames takes the plain literals
 * and unknownFamilies the numbered patterns, split on the flag the scan set, while unusedRows
 * works the other way, from the rows back to the names. The functions keep no state and only read
 * their arguments, so they can run in any order.
 */
#include "tests/tools/asset_check.h"

#include <map>

#include "tools/assetgen/particle_recipe.h"

namespace assetcheck {

namespace fs = std::filesystem;
using assetgen::Kind;
using assetgen::Row;

namespace {

bool hasRow(const std::vector<Row>& rows, const std::string& file) {
    for (const Row& r : rows)
        if (r.file == file) return true;
    return false;
}

}  // namespace

std::vector<std::string> unknownNames(const SourceScan& scan, const std::vector<Row>& rows,
                                      const fs::path& pack) {
    std::vector<std::string> out;
    for (const NameUse& use : scan.names) {
        if (use.pattern || kProducedFiles.count(use.text)) continue;
        // The missing row is reported first and hides a missing file, so one name never gives two
        // lines.
        if (!hasRow(rows, use.text)) {
            out.push_back(use.where + ": \"" + use.text + "\" is not a row of assets/manifest");
        } else if (!fs::is_regular_file(pack / use.text)) {
            out.push_back(use.where + ": \"" + use.text + "\" is not in the pack " + pack.string());
        }
    }
    return out;
}

std::vector<std::string> unknownFamilies(const SourceScan& scan, const std::vector<Row>& rows,
                                         const fs::path& pack) {
    std::vector<std::string> out;
    for (const NameUse& use : scan.names) {
        if (!use.pattern) continue;
        int members = 0;
        for (const Row& r : rows) {
            if (!std::regex_match(r.file, use.regex)) continue;
            // Counted before the pack is looked at: a family whose files are all missing gets a
            // line per file, not the "no row" line as well.
            ++members;
            if (!fs::is_regular_file(pack / r.file))
                out.push_back(use.where + ": \"" + r.file + "\" (from \"" + use.text +
                              "\") is not in the pack");
        }
        if (members == 0)
            out.push_back(use.where + ": no row of assets/manifest matches \"" + use.text + "\"");
    }
    return out;
}

std::vector<std::string> unusedRows(const SourceScan& scan, const std::vector<Row>& rows) {
    std::map<std::string, std::string> plistOfTexture;
    for (const Row& r : rows) {
        if (r.kind != Kind::Particles) continue;
        assetgen::ParticleFile pf;
        std::string error;
        // A recipe that does not build adds no textures and no line here; its textures must then
        // be loaded by name.
        if (!assetgen::buildParticleFile(r.recipe, pf, error)) continue;
        for (const std::string& t : pf.textures) plistOfTexture[t] = r.file;
    }
    auto loaded = [&](const std::string& file) {
        for (const NameUse& use : scan.names)
            if (use.pattern ? std::regex_match(file, use.regex) : use.text == file) return true;
        return false;
    };
    std::vector<std::string> out;
    for (const Row& r : rows) {
        // The listed classes that the scan found, both the test for checking the row and the text
        // of its message.
        std::string present;
        for (const std::string& cls : r.usedBy)
            if (scan.classes.count(cls)) present += (present.empty() ? "" : ", ") + cls;
        if (present.empty()) continue;
        bool used = loaded(r.file);
        auto tex = plistOfTexture.find(r.file);
        if (!used && tex != plistOfTexture.end()) used = loaded(tex->second);
        if (!used)
            out.push_back("assets/manifest:" + std::to_string(r.line) + ": " + r.file +
                          " is listed for " + present +
                          " but no source in app/, menus/ or activities/ loads it");
    }
    return out;
}

}  // namespace assetcheck
