#pragma once
// The three agreements between the code, the manifest and the pack, each returning one line per
// problem (empty when they agree), so the same checks run on the real tree and on a fixture.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/tools/source_scan.h"
#include "tools/assetgen/manifest.h"

namespace assetcheck {

// Files the game writes rather than loads: they are never in the pack.
inline const std::set<std::string> kProducedFiles = {"Image.png"};

// Every literal name in the code is a row of the manifest and a file of the pack.
std::vector<std::string> unknownNames(const SourceScan& scan,
                                      const std::vector<assetgen::Row>& rows,
                                      const std::filesystem::path& pack);
// Every "%d" pattern in the code matches at least one row, and all its rows are in the pack.
std::vector<std::string> unknownFamilies(const SourceScan& scan,
                                         const std::vector<assetgen::Row>& rows,
                                         const std::filesystem::path& pack);
// Every row listing a class that exists in the code is loaded by the code (a particle texture
// through its particle file). Rows of screens not yet written are not checked.
std::vector<std::string> unusedRows(const SourceScan& scan, const std::vector<assetgen::Row>& rows);

}  // namespace assetcheck
