#pragma once
// Putting a copy of the saved picture into the person's album folder.

#include <filesystem>
#include <string>

namespace host {

struct AlbumCopy {
    bool ok = false;
    std::filesystem::path file;  // the new picture, when ok
    std::string error;           // why not, when not ok
};

// Reads the picture to copy (at most a size no photo comes near). False with `error` set when it
// is missing, unreadable or too large.
bool readPicture(const std::filesystem::path& source, std::string& bytes, std::string& error);

// Writes `bytes` into `albumDir` as GlimmerFete-<stamp>.png, or -2, -3, ... after it when that
// name is taken. The copy is written under a temporary name and published without replacing
// anything, so an existing picture is never replaced, even by a second copy in the same second,
// and a failed or killed copy leaves no partial picture behind.
AlbumCopy writeIntoAlbum(const std::string& bytes, const std::filesystem::path& albumDir,
                         const std::string& stamp);

// Tells the log how a copy went: where the picture went, or why it did not.
void reportAlbumCopy(const AlbumCopy& copy);

// readPicture, then writeIntoAlbum.
AlbumCopy copyIntoAlbum(const std::filesystem::path& source, const std::filesystem::path& albumDir,
                        const std::string& stamp);

}  // namespace host
