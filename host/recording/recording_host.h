#pragma once
// The host of headless runs: records every call like any recording host, and behaves like the
// desktop host (the rewarded video counts as watched 2 s of game time later), except that the
// album copy goes into album/ inside the writable directory, so tests never touch the user's
// pictures.

#include <filesystem>

#include "engine/headless/recording.h"
#include "host/desktop/host_behaviour.h"

namespace host {

class RecordingGameHost : public eng::headless::RecordingHost {
  public:
    explicit RecordingGameHost(std::filesystem::path writableDir);
    bool callStatic(const std::string& classPath, const std::string& method,
                    const std::string& signature, std::optional<bool> arg) override;
    void afterFrame(eng::Director& director) override { behaviour_.afterFrame(director); }
    const HostBehaviour& behaviour() const { return behaviour_; }

  private:
    HostBehaviour behaviour_;
};

}  // namespace host
