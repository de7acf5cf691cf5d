// CSptCmd: the table of the 56 script commands (name, handler, whether the next line runs in the
// same tick) and their handlers. It supplies the decoder's four table operations; the script
// control derives from it, so every handler runs on the one script-control object and reads its
// arguments through the decoder.
//
// Handler conventions: a required argument that cannot be read fails the line at once (a missing
// number reads as 0, so it only counts as missing once the argument list has ended); an optional
// one keeps its default; a list of slots is read until a read fails. A failing handler stops the
// interpreter with "ERR_RUN_SPT_CMD".
#pragma once

#include <cstdint>
#include <random>

#include "engine/data/Config.h"
#include "engine/script/SptDec.h"
#include "engine/script/SptGraphics.h"
#include "engine/script/Variables.h"
#include "foundation/String.h"

namespace kuv {

class ISptHost;
class CSptSound;

// Text heights the FontSize command accepts: a visible height within the settings file's bound.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = kTextSizeMax;

class CSptCmd : public CSptDec {
public:
    static constexpr int kCommandCount = 56;

    CSptCmd();
    ~CSptCmd() override;

    bool CMD_Proc(int index) override;
    const char* GetCmdName(int index) const override;
    uint8_t GetCmdFlag(int index) const override;
    int GetCmdCount() const override { return kCommandCount; }

    void SetAppHost(ISptHost* host)
    {
        m_appHost = host;
        m_graphics.SetHost(host);
    }
    ISptHost* GetAppHost() const { return m_appHost; }

    // Set by the script's Break command; ticks then do nothing until the application clears it.
    void SetBreak(bool on) { m_bBreak = on ? 1 : 0; }
    bool IsBreak() const { return m_bBreak != 0; }

    // The save title set by SetInfo.
    const org::CString& GetInfo() const { return m_info; }
    void SetInfo(const char* info) { m_info = info != nullptr ? info : ""; }

    CSptVariables& GetVariables() { return m_variables; }
    // The image slots and the composition of the scene.
    CSptGraphics& GetGraphics() { return m_graphics; }
    // The value of the last EnableZoom (0 at start): bit 0 is the zoom view's state, kept with
    // the game.
    int32_t GetZoomEnable() const { return m_zoomEnable; }
    void SetZoomEnable(int32_t value) { m_zoomEnable = value; }

    // The frame operations of the script control that the flow commands use.
    virtual bool JumpLabel(const char* label) = 0;
    virtual bool PopScript() = 0;
    // The choice operations of the script control that the choice commands use.
    virtual bool SetSelGrp(const char* fileName) = 0;
    virtual bool SetSelBtn(int index, int32_t x, int32_t y, const char* caption) = 0;
    virtual bool EnableSelBtn(int index, bool enable) = 0;
    virtual bool SetSelText(int index, const char* label) = 0;
    virtual bool StartSelect(int count) = 0;

    // rand draws from a generator seeded once per control; tests fix the seed.
    void SeedRandomForTesting(uint32_t seed) { m_random.seed(seed); }

protected:
    using Handler = bool (CSptCmd::*)();
    struct tag_CMD_INFO {
        const char* name;
        Handler proc;
        uint8_t flag;   // 1 = the next line runs in the same tick
    };

    // Flow commands (SptCmdFlow.cpp).
    bool CMD_SptLoad();
    bool CMD_Goto();
    bool CMD_If();
    bool CMD_Rand();
    bool CMD_Switch();
    bool CMD_SetInfo();
    bool CMD_FontSize();
    bool CMD_SetMode();
    bool CMD_Event();
    bool CMD_Clk();
    bool CMD_Wait();
    bool CMD_Break();
    bool CMD_Return();
    bool CMD_End();
    bool CMD_EnableMenu();
    // Sound commands (SptCmdSound.cpp): play, stop and wait on music, effects and voices. They do
    // nothing, without reading their arguments, while sound is not available.
    bool CMD_BgmPlay();
    bool CMD_Bgm2Play();
    bool CMD_SePlay();
    bool CMD_VoicePlay();
    bool CMD_BgmStop();
    bool CMD_SeStop();
    bool CMD_VoiceStop();
    bool CMD_WaitBgm();
    bool CMD_WaitSe();
    bool CMD_WaitVoice();
    bool CMD_PlayMovie();
    // The script control's sound channels.
    virtual CSptSound& GetSound() = 0;
    // Image and effect commands (SptCmdImage.cpp). Overlap shares GrpDraw's handler.
    bool CMD_BG();
    bool CMD_BG2();
    bool CMD_GrpLoad();
    bool CMD_GrpDraw();
    bool CMD_GrpRevDraw();
    bool CMD_SetGrpPos();
    bool CMD_SetRate();
    bool CMD_GR();
    bool CMD_Braind();
    bool CMD_Vibration();
    bool CMD_FadeOut();
    bool CMD_FadeIn();
    bool CMD_Scroll();
    bool CMD_GrayScaleWipe();
    bool CMD_GrayScaleFade();
    bool CMD_GrayScaleDelayFade();
    bool CMD_MosaicIn();
    bool CMD_MosaicOut();
    bool CMD_SetMesWnd();
    bool CMD_WO();
    bool CMD_WC();
    bool CMD_Cutin();
    bool CMD_EnableZoom();
    // Choice commands (SptCmdSelect.cpp).
    bool CMD_SetSelGrp();
    bool CMD_SetSelBtn();
    bool CMD_EnableSelBtn();
    bool CMD_Select();
    // Screen commands (SptCmdScreen.cpp).
    bool CMD_Title();
    bool CMD_PlayerSel();

    CSptVariables m_variables;
    CSptGraphics m_graphics;
    int32_t m_zoomEnable = 0;
    ISptHost* m_appHost = nullptr;

private:
    static const tag_CMD_INFO kCommands[kCommandCount];

    uint8_t m_bBreak = 0;
    org::CString m_info;
    std::mt19937 m_random;
};

}  // namespace kuv
