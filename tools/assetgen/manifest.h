#pragma once
// The asset manifest: one row per file of the pack, four columns split by '|':
//   file | size | used by | recipe
// size is "WxH" for images, "0.25s" or "1.0s loop" for sounds and "-" for particle files;
// "used by" lists the screen classes (or shared layers) that load the file. Blank lines and
// lines starting with '#' are comments.

#include <string>
#include <vector>

namespace assetgen {

enum class Kind { Image, Sound, Particles };

struct Row {
    int line = 0;  // 1-based line in the manifest, for error messages
    std::string file;
    Kind kind = Kind::Image;
    int width = 0, height = 0;  // images
    double seconds = 0;         // sounds
    bool loop = false;          // sounds
    std::vector<std::string> usedBy;
    std::string recipe;
};

// Kind of a file by its extension; false for a name the pack cannot hold.
bool kindOf(const std::string& file, Kind& out);

// Parses the whole manifest. Every problem is reported as "<source>:<line>: <file>: <what>";
// returns false when there was any.
bool parseManifest(const std::string& text, const std::string& sourceName, std::vector<Row>& rows,
                   std::vector<std::string>& errors);

bool readFile(const std::string& path, std::string& out);

}  // namespace assetgen
