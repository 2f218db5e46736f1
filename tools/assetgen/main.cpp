// assetgen: draws the whole asset pack from assets/manifest.
//   assetgen --manifest FILE --out DIR [--sheet FILE] [--sheets DIR] [--jobs N] [--stamp FILE]
//            [--emoji-set DIR|none] [--emoji-font FILE] [--drawings DIR]
//            [--text-font FILE|none] [--verbose]
// Exit status 0 on success, 1 on any bad row (each reported as "manifest:LINE: FILE: what"),
// 2 on bad arguments.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/assetgen/generate.h"

// Turns the command line into an Options, hands it to generatePack and reports the result.
// Arguments are read left to right, so when an option is repeated the later value wins. Nothing is
// generated until the whole line has been accepted and both the manifest and the output folder are
// non-empty; until then a failure exits with 2. After that generatePack does the work, given
// stderr for its messages, and the counts in its Report are printed once it succeeds.
int main(int argc, char** argv) {
    assetgen::Options o;
    std::string stamp;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the current one and moves i past it, so the loop does not read
        // the value as an option. It exits directly because a return here would only leave the
        // lambda.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "assetgen: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--manifest")
            o.manifest = value();
        else if (a == "--out")
            o.outDir = value();
        else if (a == "--sheet")
            o.contactSheet = value();
        else if (a == "--sheets")
            o.sheetsDir = value();
        else if (a == "--stamp")
            stamp = value();
        else if (a == "--emoji-font")
            o.emojiFont = value();
        else if (a == "--emoji-set")
            o.emojiSet = value();
        else if (a == "--drawings")
            o.drawings = value();
        else if (a == "--text-font")
            o.textFont = value();
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--jobs") {
            std::string v = value();
            try {
                o.jobs = std::stoi(v);
            } catch (...) {
                // Text that is no number joins the range check below, so "abc", "0" and "-3" all
                // get the same message.
                o.jobs = -1;
            }
            if (o.jobs < 1) {
                std::cerr << "assetgen: --jobs wants a positive number, got '" << v << "'\n";
                return 2;
            }
        } else {
            std::cerr << "assetgen: unknown argument '" << a << "'\n"
                      << "usage: assetgen --manifest FILE --out DIR [--sheet FILE] [--jobs N] "
                         "[--stamp FILE]\n";
            return 2;
        }
    }
    if (o.manifest.empty() || o.outDir.empty()) {
        std::cerr << "usage: assetgen --manifest FILE --out DIR [--sheet FILE] [--jobs N] "
                     "[--stamp FILE]\n";
        return 2;
    }
    assetgen::Report r;
    if (!assetgen::generatePack(o, r, std::cerr)) {
        std::cerr << "assetgen: the asset pack was not written\n";
        return 1;
    }
    std::printf(
        "assetgen: %d images, %d sounds, %d particle files, %.1f MB in %.2f s on %d thread%s\n",
        r.images, r.sounds, r.particles, r.bytes / 1e6, r.seconds, r.threads,
        r.threads == 1 ? "" : "s");
    // Reached only after generatePack succeeded, so a failed run leaves the stamp as it was.
    if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
    return 0;
}
