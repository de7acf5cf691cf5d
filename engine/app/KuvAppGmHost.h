// CKuvAppGmHost: the program's IGmHost, over the application object, its main window, the image
// pool, the sound manager and the input object. GetDefaultGmHost gives the one over g_Kuv, which
// screens made without a host of their own use.
#pragma once

#include "engine/screens/GmHost.h"

namespace kuv {

class CKuvApp;

class CKuvAppGmHost : public IGmHost {
public:
    // app must outlive the host.
    explicit CKuvAppGmHost(CKuvApp& app) : m_app(app) {}

    IGraphic* GetBackBuffer() override;
    IGraphic* GetScreenGraphic() override;
    void Invalidate(const RECT* rect) override;
    void Redraw() override;
    bool RunEffect(const std::function<bool(const EFFECT_HOST&)>& effect) override;
    bool CopyScreen(IGraphic* image) override;
    void GetWindowSize(int32_t& width, int32_t& height) override;
    TEXTSTYLE GetTextStyle() override;
    CSpriteCtrl* PushSpriteCtrl() override;
    void PopSpriteCtrl() override;
    ISound* NewSound(const char* fileName) override;
    void DeleteSound(ISound* sound) override;
    bool CanPlaySound() override;
    int32_t GetVolume(int channel) override;
    bool IsWindowActive() override;
    bool GetCursorPos(POINT& client) override;
    bool IsKeyDown(uint8_t virtualKey) override;
    void ResendPointer() override;
    void SetWait(int flag, bool on) override;
    bool GetMode(int mode) override;
    void SetMode(int mode, bool on) override;
    bool IsCtrlSkip() override;
    void ReplayVoice() override;
    void OnCommand(int command) override;
    void HideMesWndByPlayer() override;
    void OnClick() override;
    // The extras screen.
    EFFECT_TIME_RULE GetEffectTimeRule() override;
    bool IsReturnToExtras() override;
    void SetReturnToExtras(bool on) override;
    bool PostJumpScript(const char* name) override;
    void GetVariantFlags(uint8_t flags[10]) override;
    int32_t GetGlobalVariable(int32_t index) override;
    bool SetLocalVariable(int32_t index, int32_t value) override;
    bool PlayMusic(int channel, int number, const char* file, int32_t fadeMs, bool loop) override;
    bool PlayMusic2(int channel, int number, const char* intro, const char* loopFile, int32_t fadeMs,
                    bool loop) override;
    void StopMusic(int channel, int number, int32_t fadeMs) override;
    // The title screen.
    bool OpenExtras() override;
    int CloseMainWnd(int code) override;
    // The backlog screen.
    CBackLog* GetBackLog() override;
    void GetSpeakerColors(std::vector<LOG_SPEAKER_COLOR>& out) override;
    bool IsCharaColorOff() override;

private:
    CKuvApp& m_app;
};

}  // namespace kuv
