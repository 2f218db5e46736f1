/*
 * Copies a picture into an album folder under a new name, leaving existing files there alone. The
 * source is read whole into memory first, then written out as a new file, and the outcome travels
 * back as an AlbumCopy that reportAlbumCopy can log. Failures are returned as text for the caller.
 */
#include "host/desktop/album_copy.h"

#include <SDL.h>

#include "engine/core/file_io.h"
#include "engine/core/log.h"

namespace host {

// A photo is a few megabytes at most; the cap keeps a huge or endless file in the picture's place
// from filling memory.
constexpr size_t kMaxPictureBytes = 64 << 20;

// On failure `error` holds the full message with the path; on success it is left as it was.
bool readPicture(const std::filesystem::path& source, std::string& bytes, std::string& error) {
    std::string why;
    switch (eng::readRegularFile(source, {.maxBytes = kMaxPictureBytes}, bytes, why)) {
        case eng::ReadStatus::Missing:
            error = "no picture to copy: " + source.string() + " is missing";
            return false;
        case eng::ReadStatus::Failed:
            error = "cannot read " + source.string() + ": " + why;
            return false;
        case eng::ReadStatus::Ok:
            break;
    }
    return true;
}

AlbumCopy writeIntoAlbum(const std::string& bytes, const std::filesystem::path& albumDir,
                         const std::string& stamp) {
    AlbumCopy result;
    std::error_code ec;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(albumDir, ec);
    if (ec) {
        result.error = "cannot create " + albumDir.string() + ": " + ec.message();
        return result;
    }
    // The first try has no number and later ones count from 2: with stamp S the names end in
    // S.png, S-2.png and so on up to S-9999.png.
    for (int n = 1; n < 10000; ++n) {
        const std::string name =
            "GlimmerFete-" + stamp + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        const std::filesystem::path target = albumDir / name;
        bool exists = false;
        std::string error;
        // Creating the file is itself the test for a free name, so there is no gap between a check
        // and the write.
        if (eng::createNewFile(target, bytes, error, exists)) {
            result.ok = true;
            result.file = target;
            return result;
        }
        // Only a taken name is worth another try; other errors end the search at once.
        if (exists) continue;
        result.error = error;
        return result;
    }
    result.error = "no free picture name left in " + albumDir.string();
    return result;
}

void reportAlbumCopy(const AlbumCopy& copy) {
    if (copy.ok)
        SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "host: picture saved as %s", copy.file.c_str());
    else
        eng::log::error("album copy failed: %s", copy.error.c_str());
}

AlbumCopy copyIntoAlbum(const std::filesystem::path& source, const std::filesystem::path& albumDir,
                        const std::string& stamp) {
    std::string bytes;
    AlbumCopy result;
    // A source that cannot be read returns before the album folder is created.
    if (!readPicture(source, bytes, result.error)) return result;
    return writeIntoAlbum(bytes, albumDir, stamp);
}

}  // namespace host
