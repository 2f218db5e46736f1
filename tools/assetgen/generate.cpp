/*
 * Turns a manifest into a folder of images, sounds and particle files. generatePack parses the
 * rows, checks them against each other, opens the glyph sources and lets worker threads run build,
 * each filling one slot of a shared output array. Files are written, again in parallel, only if no
 * row failed; then stale files are removed and contact sheets made from the kept thumbnails.
 * stb_image_write's settings are globals, so they change only while no workers run. encodePng and
 * writeFileAtomic also serve the contact sheets.
 */
#include "tools/assetgen/generate.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/contact_sheet.h"
#include "tools/assetgen/glyphs.h"
#include "tools/assetgen/image_recipe.h"
#include "tools/assetgen/manifest.h"
#include "tools/assetgen/particle_recipe.h"
#include "tools/assetgen/sound_recipe.h"

#include <zlib.h>

// stb's own deflate is several times slower than zlib's; the pack is mostly PNG encoding.
static unsigned char* zlibCompress(unsigned char* data, int len, int* outLen, int quality) {
    // compressBound gives the worst-case size, so compress2 has room even for data that does not
    // shrink. The buffer comes from malloc because stb releases it with free, and null tells stb
    // that compression failed.
    uLongf size = compressBound(uLong(len));
    auto* out = static_cast<unsigned char*>(malloc(size));
    if (!out || compress2(out, &size, data, uLong(len), quality) != Z_OK) {
        free(out);
        return nullptr;
    }
    *outLen = int(size);
    return out;
}
// These macros must stand before the include, which compiles the library into this file. STATIC
// keeps its functions and settings private here, so other code has to go through encodePng to use
// them.
#define STBIW_ZLIB_COMPRESS zlibCompress
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace assetgen {

namespace fs = std::filesystem;

// Expects tightly packed rows of w * 4 bytes. If stb fails, the callback adds nothing and the
// string stays empty, which build treats as an error.
std::string encodePng(const unsigned char* rgba, int w, int h) {
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
        },
        &out, w, h, 4, rgba, w * 4);
    return out;
}

// Writes a neighbouring file, such as a.png.part for a.png, and renames it over the target, so a
// failed write leaves the old file as it was. Being in the same folder keeps the rename within one
// file system.
bool writeFileAtomic(const fs::path& path, const void* data, size_t size, std::string& error) {
    fs::path tmp = path;
    tmp += ".part";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        // The flush brings out buffered errors such as a full disk while the old file is still in
        // place. The enclosing block then closes the stream before the rename.
        if (!f || !f.write(static_cast<const char*>(data), std::streamsize(size)) || !f.flush()) {
            error = "cannot write " + tmp.string();
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "cannot rename " + tmp.string() + " to " + path.filename().string() + ": " +
                ec.message();
        // The message was already built from ec above, so reusing it here loses nothing.
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

namespace {

// Which contact sheet a screen class's pictures go on.
struct ActivityOfClass {
    const char* screenClass;
    const char* activity;
};
// clang-format off
constexpr ActivityOfClass kActivities[] = {
    {.screenClass = "Hint",             .activity = "menus"},
    {.screenClass = "Particle",         .activity = "menus"},
    {.screenClass = "setting_penal",    .activity = "menus"},
    {.screenClass = "ExitPopoupView",   .activity = "menus"},
    {.screenClass = "LoadingScreen",    .activity = "menus"},
    {.screenClass = "MainScreen",       .activity = "menus"},
    {.screenClass = "LevelScreen",      .activity = "menus"},
    {.screenClass = "CakeMakerView",    .activity = "cake"},
    {.screenClass = "cakeMakerView_2",  .activity = "cake"},
    {.screenClass = "cakeMakerView_3",  .activity = "cake"},
    {.screenClass = "CutView",          .activity = "pizza"},
    {.screenClass = "PizzaView",        .activity = "pizza"},
    {.screenClass = "popCornView",      .activity = "popcorn"},
    {.screenClass = "EatingView",       .activity = "eating"},
    {.screenClass = "WatchMovieView",   .activity = "movie"},
    {.screenClass = "DressUpView",      .activity = "dressup"},
    {.screenClass = "FacePaintingView", .activity = "facepaint"},
    {.screenClass = "PhotoChooseView",  .activity = "photobooth"},
    {.screenClass = "PhotoBoothView",   .activity = "photobooth"},
    {.screenClass = "PartyView",        .activity = "partydress"},
    {.screenClass = "CleaningView",     .activity = "cleaning"},
    {.screenClass = "DentiestView",     .activity = "dentist"},
};
// clang-format on

}  // namespace

// The match is exact, including case, and the first hit wins. A class not in the table goes on the
// "other" sheet.
std::string activityOf(const std::string& screenClass) {
    for (const auto& a : kActivities)
        if (screenClass == a.screenClass) return a.activity;
    return "other";
}

namespace {

// The names of the files this generator wrote into the pack folder, one per line.
constexpr const char* kRecordFile = ".assetgen-files";

// One per row, filled by a single worker. An empty error means the row succeeded.
struct Output {
    std::string bytes;
    std::string error;
    Canvas thumb;  // images only: the contact-sheet cell picture
    double seconds = 0;
};

// Gives the prefix of a message as manifest name, line and file, in the form editors can jump to.
std::string where(const Options& o, const Row& row) {
    return o.manifest.filename().string() + ":" + std::to_string(row.line) + ": " + row.file + ": ";
}

// Runs on several threads at once with the same glyphs. It prints nothing: a failure goes into
// out.error, and generatePack reports it after the workers have finished.
void build(const Row& row, Glyphs& glyphs, bool wantThumb, Output& out) {
    switch (row.kind) {
        case Kind::Image: {
            Canvas cv(row.width, row.height);
            if (!paintImage(row.recipe, glyphs, cv, out.error)) return;
            std::vector<uint8_t> px = cv.toRGBA8();
            out.bytes = encodePng(px.data(), row.width, row.height);
            if (out.bytes.empty()) out.error = "PNG encoding failed";
            if (!wantThumb) return;
            // Fits the longest side to kThumbSize without enlarging: 272 x 136 gives 0.5 and a 136
            // x 68 thumbnail, while a 64 x 64 image stays as it is.
            float s =
                std::min({1.f, float(kThumbSize) / row.width, float(kThumbSize) / row.height});
            // A very thin image still gets one pixel: 1000 x 4 scales by 0.136, and its height of
            // 0.544 would otherwise be cut to 0.
            out.thumb = Canvas(std::max(1, int(row.width * s)), std::max(1, int(row.height * s)));
            out.thumb.drawCanvas(cv, 0, 0, s);
            return;
        }
        case Kind::Sound: {
            std::vector<float> pcm;
            if (!synthSound(row.recipe, row.seconds, row.loop, pcm, out.error)) return;
            // The file's extension picks the encoder. The test is case-sensitive and needs
            // something before ".mp3"; any other name gets WAV data.
            bool mp3 = row.file.size() > 4 && row.file.compare(row.file.size() - 4, 4, ".mp3") == 0;
            std::vector<unsigned char> data;
            if (mp3) {
                if (!encodeMp3(pcm, data, out.error)) return;
            } else {
                data = encodeWav(pcm);
            }
            out.bytes.assign(data.begin(), data.end());
            return;
        }
        case Kind::Particles: {
            ParticleFile pf;
            if (!buildParticleFile(row.recipe, pf, out.error)) return;
            out.bytes = pf.xml;
            return;
        }
    }
}

}  // namespace

// Every failure is written to err before returning false. The counts and bytes in report are added
// to what it already holds, so pass a fresh one; threads and seconds are set only on success.
bool generatePack(const Options& o, Report& report, std::ostream& err) {
    auto start = std::chrono::steady_clock::now();
    std::string text;
    if (!readFile(o.manifest.string(), text)) {
        err << "assetgen: cannot read the manifest " << o.manifest << "\n";
        return false;
    }
    std::vector<Row> rows;
    std::vector<std::string> errors;
    if (!parseManifest(text, o.manifest.filename().string(), rows, errors)) {
        for (const std::string& e : errors) err << e << "\n";
        return false;
    }

    // Cross-row check: every particle file's texture must itself be an image of the pack.
    std::set<std::string> images;
    for (const Row& r : rows)
        if (r.kind == Kind::Image) images.insert(r.file);
    bool ok = true;
    for (const Row& r : rows) {
        if (r.kind != Kind::Particles) continue;
        ParticleFile pf;
        std::string e;
        // A recipe that does not build is passed over here, since build runs it again later and
        // reports the error with its row.
        if (!buildParticleFile(r.recipe, pf, e)) continue;
        for (const std::string& texture : pf.textures) {
            if (images.count(texture)) continue;
            err << where(o, r) << "texture " << texture << " is not an image row\n";
            ok = false;
        }
    }
    if (!ok) return false;

    Glyphs glyphs;
    std::string e;
    const fs::path beside = o.manifest.parent_path();
    glyphs.drawings().setFolder(o.drawings.empty() ? beside / "art" : o.drawings);
    fs::path emojiSet =
        o.emojiSet.empty() ? beside / "emoji/node_modules/@iconify-json/noto" : o.emojiSet;
    // "none" turns the SVG set off without a warning. Any other path that fails to open only
    // warns, as the bitmap font can take over.
    if (emojiSet != "none" && !glyphs.emojiSet().open(emojiSet, e)) {
        // Still a whole pack, only softer: the font's bitmaps are scaled instead.
        err << "assetgen: " << e << "; emoji come from the bitmap font instead\n";
        // Otherwise the message about the set would be printed again below as the reason the font
        // is missing.
        e.clear();
    }
    fs::path emojiFont = o.emojiFont.empty() ? findEmojiFont() : o.emojiFont;
    // The bitmap font is needed only when the SVG set is not open; with neither of them the run
    // stops.
    if (!glyphs.emojiSet().isOpen() && (emojiFont.empty() || !glyphs.openEmoji(emojiFont, e))) {
        err << "assetgen: "
            << (e.empty() ? "Noto Color Emoji not found (install fonts-noto-color-emoji)" : e)
            << "\n";
        return false;
    }
    glyphs.openText(o.textFont);
    if (!glyphs.hasTextFont())
        err << "assetgen: no text font found; titles use the built-in stroke font\n";

    // Everything is built in memory first: a bad row stops the run before any file changes.
    std::vector<Output> outputs(rows.size());
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    int threads = o.jobs > 0 ? o.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    // No more threads than rows. With no rows this is 0: no thread starts, and the calling thread
    // finds nothing to do.
    threads = std::min<int>(threads, int(rows.size()));
    // Shared globals of stb_image_write, set before the workers start. One filter for every row
    // (sub) instead of trying all five per row: much faster and the files barely grow.
    stbi_write_png_compression_level = 6;
    stbi_write_force_png_filter = 1;
    // Big images first, so the slowest rows do not end up last on one thread.
    std::vector<size_t> order(rows.size());
    // Only the indices are sorted. Outputs stay in manifest order, so messages and sheets do not
    // depend on which thread finished first.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // Widening before the multiplication keeps the area of a large image from overflowing int.
        return size_t(rows[a].width) * rows[a].height > size_t(rows[b].width) * rows[b].height;
    });
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add hands each index to exactly one thread, so every output slot has a single
        // writer and needs no lock.
        for (size_t k; (k = next.fetch_add(1)) < order.size();) {
            auto t0 = std::chrono::steady_clock::now();
            // Thumbnails cost an extra resampling, so they are made only when some contact sheet
            // is wanted.
            build(rows[order[k]], glyphs, !o.contactSheet.empty() || !o.sheetsDir.empty(),
                  outputs[order[k]]);
            outputs[order[k]].seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: with 4 threads, 3 are started here.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // After the joins all outputs are complete and visible to this thread; nothing may read them
    // earlier.
    for (std::thread& t : pool) t.join();

    // Times count from the start of the run, so they add up rather than show each phase alone.
    auto phase = [&](const char* what) {
        if (o.verbose)
            err << "assetgen: " << what << " done at "
                << int(std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                           .count() *
                       1000)
                << " ms\n";
    };
    phase("drawing");
    // Goes through all rows before stopping, so one run shows every bad row.
    for (size_t i = 0; i < rows.size(); ++i)
        if (!outputs[i].error.empty()) {
            err << where(o, rows[i]) << outputs[i].error << "\n";
            ok = false;
        }
    if (!ok) return false;

    std::error_code ec;
    fs::create_directories(o.outDir, ec);
    if (ec) {
        err << "assetgen: cannot create " << o.outDir << ": " << ec.message() << "\n";
        return false;
    }
    std::set<std::string> names;
    for (const Row& r : rows) names.insert(r.file);
    std::vector<std::string> writeErrors(rows.size());
    // The counter ran past the end while drawing and must go back to 0 before the writers share
    // it.
    next = 0;
    auto writer = [&] {
        for (size_t i; (i = next.fetch_add(1)) < rows.size();) {
            const std::string& bytes = outputs[i].bytes;
            // Unchanged files keep their time stamps: rebuilding after one row changed stays
            // cheap, and whatever watches the pack sees only real changes.
            std::string old;
            fs::path target = o.outDir / rows[i].file;
            // A file that cannot be read, for instance because it does not exist yet, counts as
            // changed and is written.
            if (readFile(target.string(), old) && old == bytes) continue;
            // Each error goes into the row's own slot and is printed after the joins, so threads
            // do not mix their messages in err.
            writeFileAtomic(target, bytes.data(), bytes.size(), writeErrors[i]);
        }
    };
    pool.clear();
    for (int t = 1; t < threads; ++t) pool.emplace_back(writer);
    writer();
    for (std::thread& t : pool) t.join();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        if (!writeErrors[i].empty()) {
            err << where(o, r) << writeErrors[i] << "\n";
            ok = false;
        }
        // Counts the whole pack, including files left alone because they had not changed.
        report.bytes += outputs[i].bytes.size();
        if (r.kind == Kind::Image)
            ++report.images;
        else if (r.kind == Kind::Sound)
            ++report.sounds;
        else
            ++report.particles;
    }
    // Stops before any clean-up when a write failed; the old record stays, so the next run still
    // knows which files are its own.
    if (!ok) return false;
    // A renamed or removed row must not leave its old file behind to satisfy a typo. Only files
    // this generator wrote before (listed in the folder's record) are removed: pointed at a
    // folder of someone's own art by mistake, it deletes nothing it did not make.
    const fs::path record = o.outDir / kRecordFile;
    std::string previous;
    if (readFile(record.string(), previous)) {
        std::istringstream lines(previous);
        for (std::string name; std::getline(lines, name);) {
            // Skips names still in the pack. A name with a slash could point into another folder,
            // and a leading dot covers "..", as well as the record itself. If the record lists
            // a.png and b.png and the pack now has b.png and c.png, only a.png is removed.
            if (name.empty() || names.count(name) || name.find('/') != std::string::npos ||
                name[0] == '.')
                continue;
            // The error is ignored: a listed file that is already gone is no reason to fail.
            fs::remove(o.outDir / name, ec);
        }
    }
    // The set is sorted and free of duplicates, so the same rows give the same record. It replaces
    // the old list only after the clean-up has used it.
    std::string listing;
    for (const std::string& name : names) listing += name + "\n";
    if (!writeFileAtomic(record, listing.data(), listing.size(), e)) {
        err << "assetgen: " << e << "\n";
        return false;
    }

    phase("writing");
    if (!o.contactSheet.empty()) {
        // The sheet is for people, not the game: a fast, light compression is plenty.
        stbi_write_png_compression_level = 2;
        // The cells point at the thumbnails inside outputs, so outputs must not be resized or
        // cleared until the sheets are written.
        std::vector<SheetCell> cells;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].kind == Kind::Image)
                cells.push_back({rows[i].file, rows[i].width, rows[i].height, &outputs[i].thumb});
        if (!writeContactSheet(cells, glyphs, o.contactSheet, e)) {
            err << "assetgen: contact sheet: " << e << "\n";
            return false;
        }
    }
    if (!o.sheetsDir.empty()) {
        // One sheet per activity, so a reviewer looks at one activity's art at a time; a
        // picture several activities share is on each of their sheets.
        stbi_write_png_compression_level = 2;
        std::map<std::string, std::vector<SheetCell>> byActivity;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].kind != Kind::Image) continue;
            // Several classes can map to one activity: a picture used by CutView and PizzaView
            // gets one cell on the pizza sheet, not two. A picture with no listed users is on none
            // of these sheets.
            std::set<std::string> seen;
            for (const std::string& c : rows[i].usedBy)
                if (seen.insert(activityOf(c)).second)
                    byActivity[activityOf(c)].push_back(
                        {rows[i].file, rows[i].width, rows[i].height, &outputs[i].thumb});
        }
        // The activity becomes the file name, such as pizza.png, and the first sheet that fails
        // ends the run.
        for (const auto& [name, cells] : byActivity)
            if (!writeContactSheet(cells, glyphs, o.sheetsDir / (name + ".png"), e)) {
                err << "assetgen: contact sheet " << name << ": " << e << "\n";
                return false;
            }
    }
    phase("contact sheet");
    if (o.verbose) {
        // Lists up to 12 of the slowest rows, timed in build alone without the file writing.
        // Sorting indices leaves outputs in step with rows.
        std::vector<size_t> slow(rows.size());
        for (size_t i = 0; i < slow.size(); ++i) slow[i] = i;
        std::sort(slow.begin(), slow.end(),
                  [&](size_t a, size_t b) { return outputs[a].seconds > outputs[b].seconds; });
        for (size_t i = 0; i < std::min<size_t>(12, slow.size()); ++i)
            err << "assetgen: " << int(outputs[slow[i]].seconds * 1000) << " ms "
                << rows[slow[i]].file << "\n";
    }
    report.threads = threads;
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return true;
}

}  // namespace assetgen
