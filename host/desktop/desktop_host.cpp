/*
 * Passes host calls to a HostBehaviour that writes pictures in the background, adding the
 * director's game time.
 */
#include "host/desktop/desktop_host.h"

#include "engine/core/director.h"

namespace host {

DesktopHost::DesktopHost(std::filesystem::path writableDir, std::filesystem::path album)
    : behaviour_({std::move(writableDir), std::move(album), 2.0, {}, /*writeInBackground=*/true}) {}

bool DesktopHost::callStatic(const std::string& classPath, const std::string& method,
                             const std::string& signature, std::optional<bool> arg) {
    // With no director the time is 0.0, so a reward asked for then falls due at 2.0.
    const double now = eng::Director::exists() ? eng::Director::get().time() : 0.0;
    return behaviour_.handle(classPath, method, signature, arg, now);
}

}  // namespace host
