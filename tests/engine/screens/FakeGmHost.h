// Test doubles for the screens: an application host that records what a screen asks of it, and
// a sound that records how it is played.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/effect/EffectHost.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/SpriteCtrl.h"
#include "engine/screens/GmHost.h"
#include "engine/sound/ISound.h"
#include "foundation/Update.h"

namespace scrtest {

// Loading, stopping, pausing and muting do nothing here, and only Play and SetVolume leave a
// trace. The state getters give fixed answers, so IsPlaying is false even right after a looped
// Play, and a screen that polls it sees the sound as ended at once.
class FakeSound : public kuv::ISound {
public:
    explicit FakeSound(std::string name) : m_name(std::move(name)) {}

    bool Load(kuv::IFile*, bool) override { return true; }
    bool Play(uint32_t fadeInMs, bool loop) override
    {
        // One entry per call, in call order, so a test can tell a restart from a single start and
        // check the fade of each.
        plays.push_back({fadeInMs, loop});
        return true;
    }
    bool Stop(uint32_t) override { return true; }
    bool Pause(bool) override { return true; }
    void SetMute(bool) override {}
    void SetVolume(int volume) override
    {
        // Counted apart from the stored value, so setting the same volume twice still shows as two
        // calls.
        ++volumeSets;
        m_volume = static_cast<uint16_t>(volume);
    }
    bool IsPlaying() const override { return false; }
    uint8_t GetFlag() const override { return 0; }
    uint8_t IsMute() const override { return 0; }
    uint8_t IsLoop() const override { return 0; }
    uint16_t GetVolume() const override { return m_volume; }
    // The pointer belongs to m_name and is good only while this sound exists.
    const char* GetName() const override { return m_name.c_str(); }
    const char* GetIntroName() const override { return ""; }
    const char* GetLoopName() const override { return ""; }
    int GetFadeState() const override { return kuv::SOUND_FADE_NONE; }

    struct PlayCall {
        uint32_t fadeIn;
        bool loop;
    };
    std::vector<PlayCall> plays;
    int volumeSets = 0;

private:
    std::string m_name;
    uint16_t m_volume = 0;
};

// Answers come from plain public fields and requests end up in counters, lists and maps, so a test
// sets the fields first, drives the screen, then reads what was left behind. Nothing here checks
// or rejects the order of calls.
class FakeGmHost : public kuv::IGmHost {
public:
    FakeGmHost() = default;
    // The body runs before the members are destroyed, so controllers still on spriteStack outlive
    // the back buffer.
    ~FakeGmHost() override { kuv::g_GrpCtrl.Delete(backBuffer); }

    // --- pictures ---
    kuv::IGraphic* GetBackBuffer() override { return backBuffer; }
    kuv::IGraphic* GetScreenGraphic() override { return screenGraphic; }
    void Invalidate(const RECT* rect) override
    {
        // A null rect gets a marker entry, which keeps one entry per call. The pointer itself is
        // passed on to dirty below, null included.
        invalidations.push_back(rect != nullptr ? *rect : RECT{-1, -1, -1, -1});
        dirty.AddUpdateRect(rect);
    }
    void Redraw() override { ++redraws; }
    bool RunEffect(const std::function<bool(const kuv::EFFECT_HOST&)>& effect) override
    {
        // Counted before the screen check, so an effect that was refused is still seen by the
        // test.
        ++effects;
        // With no effect screen the callback is never run and the caller gets false, the path a
        // screen takes when effects are unavailable.
        if (effectScreen == nullptr) return false;
        kuv::EFFECT_HOST host;
        // Only the screen is filled in. The host is a local, so the effect must not keep a
        // reference to it after returning.
        host.screen = effectScreen;
        return effect(host);
    }

    bool CopyScreen(kuv::IGraphic* image) override
    {
        ++screenCopies;
        // The latest pushed controller wins over screenGraphic. Its Render runs before the null
        // check on image, so it is called even when the copy then fails.
        kuv::IGraphic* picture = spriteStack.empty() ? screenGraphic : spriteStack.back()->Render();
        if (image == nullptr || picture == nullptr) return false;
        // The size is that of the source picture, not windowWidth and windowHeight.
        return image->Draw(picture, 0, 0, picture->GetWidth(), picture->GetHeight(), 0, 0, 0);
    }
    void GetWindowSize(int32_t& width, int32_t& height) override
    {
        width = windowWidth;
        height = windowHeight;
    }
    TEXTSTYLE GetTextStyle() override { return textStyle; }
    kuv::CSpriteCtrl* PushSpriteCtrl() override
    {
        ++spritePushes;
        // A failed push raises the counter but leaves the stack alone, so the controller below
        // stays the current one.
        if (failSpritePush) return nullptr;
        spriteStack.push_back(std::make_unique<kuv::CSpriteCtrl>());
        // The raw pointer survives growth of the vector, since the controller itself lives on the
        // heap. It ends with the matching PopSpriteCtrl.
        return spriteStack.back().get();
    }
    void PopSpriteCtrl() override
    {
        ++spritePops;
        // A pop on an empty stack is counted and otherwise ignored, so an unbalanced screen shows
        // up as spritePops exceeding the successful pushes.
        if (!spriteStack.empty()) spriteStack.pop_back();
    }

    // --- sound ---
    kuv::ISound* NewSound(const char* fileName) override
    {
        // Logged before the failure check, so a refused file still appears in soundsMade but not
        // in sounds. The name must not be null, as it becomes a std::string directly.
        soundsMade.push_back(fileName);
        if (failSounds) return nullptr;
        sounds.push_back(std::make_unique<FakeSound>(fileName));
        return sounds.back().get();
    }
    // The sound is only noted, not freed: it stays in sounds until the host goes, so its plays can
    // be read after the screen has let go of it.
    void DeleteSound(kuv::ISound* sound) override { soundsDeleted.push_back(sound); }
    bool CanPlaySound() override { return canPlaySound; }
    // Channel 2 alone has a volume; 0 or 1, for example, gives -1.
    int32_t GetVolume(int channel) override { return channel == 2 ? seVolume : -1; }

    // --- input ---
    bool IsWindowActive() override { return windowActive; }
    bool GetCursorPos(POINT& client) override
    {
        client = cursor;
        return true;
    }
    // A key the test never set reads as up, because the map's operator[] adds a false entry for
    // it.
    bool IsKeyDown(uint8_t virtualKey) override { return keysDown[virtualKey]; }
    void ResendPointer() override { ++pointerResends; }

    // --- message flow ---
    void SetWait(int flag, bool on) override
    {
        // The list keeps the order and repeats, the map the final state: on then off for flag 3
        // gives two entries and waits[3] false.
        waitCalls.push_back({flag, on});
        waits[flag] = on;
    }
    bool GetMode(int mode) override { return modes[mode]; }
    void SetMode(int mode, bool on) override
    {
        modeCalls.push_back({mode, on});
        modes[mode] = on;
    }
    // Mode 1 counts like a held Ctrl, so SetMode(1, true) alone turns this on while ctrlHeld stays
    // false.
    bool IsCtrlSkip() override { return ctrlHeld || modes[1]; }
    void ReplayVoice() override { ++voiceReplays; }
    void OnCommand(int command) override { commands.push_back(command); }
    void HideMesWndByPlayer() override { ++playerHides; }
    void OnClick() override { ++clicks; }

    // --- the extras screen ---
    kuv::EFFECT_TIME_RULE GetEffectTimeRule() override { return timeRule; }
    bool IsReturnToExtras() override { return returnToExtras; }
    void SetReturnToExtras(bool on) override { returnToExtras = on; }
    bool PostJumpScript(const char* name) override
    {
        // A null name is refused and not logged, so jumps holds accepted names only.
        if (name == nullptr) return false;
        jumps.push_back(name);
        return true;
    }
    void GetVariantFlags(uint8_t flags[10]) override
    {
        for (int i = 0; i < 10; ++i) flags[i] = variantFlags[i];
    }
    int32_t GetGlobalVariable(int32_t index) override
    {
        const auto it = globals.find(index);
        // Without a script control even a value present in globals reads as 0.
        return hasScript && it != globals.end() ? it->second : 0;
    }
    bool SetLocalVariable(int32_t index, int32_t value) override
    {
        if (!hasScript || index < 0) return false;
        // Stored in 16 bits, so a larger value wraps: 70000 reads back as 4464.
        locals[index] = int16_t(value);
        return true;
    }

    // --- the script's sound channels ---
    bool PlayMusic(int channel, int number, const char* file, int32_t fadeMs, bool loop) override
    {
        // Logged whether or not the call succeeds. A null file is kept as an empty string, so the
        // log can't tell the two apart.
        channelPlays.push_back({channel, number, file != nullptr ? file : "", "", fadeMs, loop});
        return hasScript && !failChannelPlay;
    }
    bool PlayMusic2(int channel, int number, const char* intro, const char* loopFile, int32_t fadeMs,
                    bool loop) override
    {
        // The intro goes into file and the looped part into loopFile.
        channelPlays.push_back(
            {channel, number, intro != nullptr ? intro : "", loopFile != nullptr ? loopFile : "", fadeMs, loop});
        return hasScript && !failChannelPlay;
    }
    void StopMusic(int channel, int number, int32_t fadeMs) override
    {
        // Stops share the record type of plays; the empty names and the false loop are just
        // filler.
        channelStops.push_back({channel, number, "", "", fadeMs, false});
    }

    // What a screen did.
    std::vector<RECT> invalidations;   // {-1, -1, -1, -1} for null
    CUpdate dirty;
    int redraws = 0;
    int effects = 0;
    std::vector<std::string> soundsMade;
    std::vector<std::unique_ptr<FakeSound>> sounds;
    std::vector<kuv::ISound*> soundsDeleted;
    int pointerResends = 0;
    std::vector<std::pair<int, bool>> waitCalls;
    std::map<int, bool> waits;
    std::vector<std::pair<int, bool>> modeCalls;
    std::vector<int> commands;
    int voiceReplays = 0;
    int playerHides = 0;
    int clicks = 0;
    int screenCopies = 0;
    int spritePushes = 0;
    int spritePops = 0;
    // --- the title screen ---
    bool OpenExtras() override
    {
        // Counted even when extrasOpen makes the answer false.
        ++extrasOpens;
        return extrasOpen;
    }
    int CloseMainWnd(int code) override
    {
        closes.push_back(code);
        return 1;
    }
    // --- the backlog screen ---
    kuv::CBackLog* GetBackLog() override { return backLog; }
    void GetSpeakerColors(std::vector<kuv::LOG_SPEAKER_COLOR>& out) override { out = speakerColors; }
    bool IsCharaColorOff() override { return charaColorOff; }

    std::vector<std::string> jumps;
    std::map<int32_t, int16_t> locals;
    struct ChannelCall {
        int channel;
        int number;
        std::string file;
        std::string loopFile;   // empty for a one-part sound
        int32_t fadeMs;
        bool loop;
    };
    std::vector<ChannelCall> channelPlays;
    std::vector<ChannelCall> channelStops;
    // Controllers pushed and not yet popped, the latest last.
    std::vector<std::unique_ptr<kuv::CSpriteCtrl>> spriteStack;

    // What the test sets.
    kuv::IGraphic* backBuffer = nullptr;      // owned (given back to g_GrpCtrl)
    kuv::IGraphic* screenGraphic = nullptr;   // not owned
    kuv::IEffectScreen* effectScreen = nullptr;
    bool failSounds = false;
    bool canPlaySound = true;
    int32_t seVolume = 300;
    bool windowActive = true;
    POINT cursor{0, 0};
    std::map<uint8_t, bool> keysDown;
    std::map<int, bool> modes;
    bool ctrlHeld = false;
    int32_t windowWidth = 800;
    int32_t windowHeight = 600;
    TEXTSTYLE textStyle = GetDefaultFont();
    bool failSpritePush = false;
    kuv::EFFECT_TIME_RULE timeRule;
    bool returnToExtras = false;
    uint8_t variantFlags[10] = {};
    std::map<int32_t, int32_t> globals;   // read back as 0 when absent
    bool hasScript = true;                // false: no script control
    int extrasOpens = 0;
    bool extrasOpen = true;   // what OpenExtras answers
    std::vector<int> closes;
    bool failChannelPlay = false;
    kuv::CBackLog* backLog = nullptr;   // not owned
    std::vector<kuv::LOG_SPEAKER_COLOR> speakerColors;
    bool charaColorOff = false;
};

}  // namespace scrtest
