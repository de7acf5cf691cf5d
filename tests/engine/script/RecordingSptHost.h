// A script host that records what the interpreter asks of the application, as short event texts,
// and forwards script loads to the control as the application does.
#pragma once

#include <string>
#include <vector>

#include "engine/script/SptCtrl.h"
#include "engine/script/SptHost.h"
#include "engine/script/Variables.h"

namespace testsupport {

class RecordingSptHost : public kuv::ISptHost {
public:
    explicit RecordingSptHost(kuv::CSptCtrl* ctrl = nullptr) : m_ctrl(ctrl) {}
    void SetCtrl(kuv::CSptCtrl* ctrl) { m_ctrl = ctrl; }

    void ShowKeyMessage(const char* key) override { events.push_back(std::string("key:") + key); }
    void SetMessage(const char* text, int length) override
    {
        events.push_back("mes:" + std::string(text, static_cast<size_t>(length)));
    }
    void WriteSystemSave() override { events.push_back("save"); }
    bool LoadScript(const char* name) override
    {
        events.push_back(std::string("load:") + name);
        return m_ctrl != nullptr && m_ctrl->LoadScript(name, nullptr, 0);
    }
    bool WaitClick(int32_t ms) override { return Wait("click", ms); }
    bool WaitTimer(int32_t ms) override { return Wait("timer", ms); }
    void SetMode(int mode, bool on) override
    {
        events.push_back("mode:" + std::to_string(mode) + (on ? ":on" : ":off"));
    }
    int EnableMenu(int item, uint32_t flags) override
    {
        events.push_back("menu:" + std::to_string(item) + ":" + std::to_string(flags));
        return 1;
    }
    int CloseMainWnd(int code) override
    {
        events.push_back("close:" + std::to_string(code));
        return 1;
    }
    kuv::CEventFlags& GetEventFlags() override { return eventFlags; }
    void SetTextHeight(int32_t height) override { events.push_back("font:" + std::to_string(height)); }

    bool IsSkip() override { return skip; }
    bool IsZoom() override { return zoom; }
    bool LoadGraphicVariant(kuv::IGraphic*, const char* name, uint32_t mask) override
    {
        events.push_back(std::string("variant:") + name + ":" + std::to_string(mask));
        return false;   // no variant files: callers fall back to the plain name
    }
    bool LoadGraphicNormal(kuv::IGraphic* target, const char* name, uint32_t mask) override
    {
        return LoadGraphicVariant(target, name, mask);
    }
    bool LoadGraphicStretch(kuv::IGraphic* target, const char* name, uint32_t mask) override
    {
        return LoadGraphicVariant(target, name, mask);
    }
    bool LoadThumbnailGraphic(kuv::IGraphic*, const char* name) override
    {
        events.push_back(std::string("thumb:") + name);
        return false;
    }
    bool GrpDraw(int32_t time, kuv::IGraphic*) override
    {
        events.push_back("grpdraw:" + std::to_string(time));
        return true;
    }
    bool DrawEffect(int effect, kuv::EFFECT_RECORD&) override
    {
        events.push_back("effect:" + std::to_string(effect));
        return true;
    }
    kuv::IGraphic* GetBaseGraphic() override { return baseGraphic; }
    bool SetMesWnd(int32_t x, int32_t y, const char* windowImage, const char* buttonImage) override
    {
        events.push_back("meswnd:" + std::to_string(x) + ":" + std::to_string(y) + ":" + windowImage + ":" +
                         buttonImage);
        return true;
    }
    bool OpenMesWnd() override
    {
        events.push_back("wo");
        return true;
    }
    bool CloseMesWnd() override
    {
        events.push_back("wc");
        return true;
    }
    bool ScrollGraphic(int slot, int32_t time, int32_t x1, int32_t y1, int32_t x2, int32_t y2) override
    {
        events.push_back("scroll:" + std::to_string(slot) + ":" + std::to_string(time) + ":" + std::to_string(x1) +
                         ":" + std::to_string(y1) + ":" + std::to_string(x2) + ":" + std::to_string(y2));
        return true;
    }
    bool EndStretchMode(int zero, uint32_t flags) override
    {
        events.push_back("endstretch:" + std::to_string(zero) + ":" + std::to_string(flags));
        return true;
    }

    std::vector<std::string> events;
    kuv::CEventFlags eventFlags;
    bool waitsSucceed = true;
    bool skip = false;
    bool zoom = false;
    kuv::IGraphic* baseGraphic = nullptr;

private:
    bool Wait(const char* kind, int32_t ms)
    {
        events.push_back(std::string(kind) + ":" + std::to_string(ms));
        return waitsSucceed;
    }

    kuv::CSptCtrl* m_ctrl;
};

}  // namespace testsupport
