// glimmerfete: the game in a window, or headless for play scripts and autoplay.

#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "app/settings.h"
#include "main/cli_options.h"
#include "main/cli_settings.h"
#include "main/game_names.h"
#include "main/run.h"

namespace {

// The settings file first, then the command line over it.
run::Plan makePlan(const cli::Options& o) {
    run::Plan plan;
    plan.options = o;
    const bool explicitFile = !o.settingsFile.empty();
    const std::filesystem::path file =
        explicitFile ? std::filesystem::path(o.settingsFile) : run::defaultSettingsFile();
    std::error_code ec;
    // A file named by --settings is loaded even when it does not exist, so that its absence is
    // reported; a missing default file is passed over quietly. With ec, exists returns false on an
    // error instead of throwing.
    if (explicitFile || std::filesystem::exists(file, ec)) {
        const cli::SettingsResult r = cli::loadSettings(file.string());
        for (const std::string& p : r.problems) std::cerr << p << '\n';
        const cli::Settings& s = r.settings;
        if (s.mainStoreUrl) app::settings().mainStoreUrl = *s.mainStoreUrl;
        if (s.panelStoreUrl) app::settings().panelStoreUrl = *s.panelStoreUrl;
        if (s.fullscreen) plan.fullscreen = *s.fullscreen;
        // parseSettings sets width and height together, so testing the width covers both.
        if (s.width) plan.width = *s.width, plan.height = *s.height;
    }
    if (o.fullscreen) plan.fullscreen = true;
    if (o.width) plan.width = *o.width, plan.height = *o.height;
    // Scripts and autoplay replay from seed 1; a person's game differs from launch to launch.
    const bool replaying = o.headless || o.autoplay || !o.scripts.empty() || o.monkeyEvents > 0;
    // random_device gives 32 bits a call, so two draws fill the high and low halves of the seed. A
    // replaying run without --seed keeps the plan's default of 1.
    if (o.seed)
        plan.seed = *o.seed;
    else if (!replaying)
        plan.seed = (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    if (!o.assetsDir.empty()) plan.assetRoots.push_back(o.assetsDir);
    // Stays last in the list: main checks assetRoots.back() as the bundled pack.
    plan.assetRoots.push_back(run::bundledAssets());
    plan.scriptDir = run::bundledScripts();
    // Headless and monkey runs without --data-dir leave this empty, and main then creates no
    // directory.
    if (!o.dataDir.empty())
        plan.dataDir = o.dataDir;
    else if (!o.headless && o.monkeyEvents == 0)
        plan.dataDir = run::defaultDataDir();
    return plan;
}

}  // namespace

int main(int argc, char** argv) {
    handInGameNames();
    cli::Options options;
    std::string error;
    if (!cli::parseOptions(std::vector<std::string>(argv, argv + argc), options, error)) {
        std::cerr << "glimmerfete: " << error << '\n';
        return 2;
    }
    if (options.help) {
        std::cout << cli::helpText();
        return 0;
    }
    // Without this check a bare --headless would fall through to playWindow at the end of main.
    if (options.headless && options.scripts.empty() && !options.autoplay &&
        options.monkeyEvents == 0) {
        std::cerr << "glimmerfete: --headless plays nothing by itself; give --script FILE or "
                     "--autoplay (see --help)\n";
        return 2;
    }
    run::Plan plan = makePlan(options);
    if (!plan.dataDir.empty() && !run::makePrivateDir(plan.dataDir, error)) {
        std::cerr << "glimmerfete: " << error << '\n';
        return 2;
    }
    std::error_code ec;
    // Only a warning: the run goes on, since another root may hold the assets.
    if (!std::filesystem::is_directory(plan.assetRoots.back(), ec))
        std::cerr << "glimmerfete: the asset pack is missing (" << plan.assetRoots.back().string()
                  << "); build the target assets or give --assets DIR\n";
    // parseOptions has already refused mixtures of these three modes, so at most one of the tests
    // holds, and a window game is what remains.
    if (options.monkeyEvents > 0) return run::monkey(plan);
    if (options.autoplay) return run::autoplay(plan);
    if (!options.scripts.empty()) return run::playScripts(plan);
    return run::playWindow(plan);
}
