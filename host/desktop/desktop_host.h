#pragma once
// The host activity's four static methods, on the desktop (see host_behaviour.h). The director
// calls afterFrame at the end of every frame. Album pictures are written in the background.

#include <filesystem>

#include "engine/core/services.h"
#include "host/desktop/host_behaviour.h"

namespace host {

class DesktopHost : public eng::Host {
  public:
    // Pictures go to `album` (albumDir() for a person's own game).
    DesktopHost(std::filesystem::path writableDir, std::filesystem::path album);
    bool callStatic(const std::string& classPath, const std::string& method,
                    const std::string& signature, std::optional<bool> arg) override;
    void afterFrame(eng::Director& director) override { behaviour_.afterFrame(director); }
    const HostBehaviour& behaviour() const { return behaviour_; }
    // Album pictures are written on a thread of their own; this waits for them.
    void finishAlbumWrites() { behaviour_.finishAlbumWrites(); }

  private:
    HostBehaviour behaviour_;
};

}  // namespace host
