// The sound page's way to the running game: live mutes and volumes on the script control's
// channels, the movie's volume, and test sounds made by the sound manager.
#pragma once

#include <memory>

#include "engine/screens/SndPg.h"

namespace kuv {

class CKuvApp;

class CAppSndPgHost : public ISndPgHost {
public:
    // app must outlive the host.
    explicit CAppSndPgHost(CKuvApp& app) : m_app(app) {}

    // Nothing without a script control.
    void SetMute(int channel, bool mute) override;
    void SetVolume(int channel, int volume) override;
    void SetMovieVolume(int volume) override;
    // Null when sound is not available or the file cannot be loaded.
    std::unique_ptr<ISndPgTestSound> CreateTestSound(const char* name) override;

private:
    CKuvApp& m_app;
};

}  // namespace kuv
