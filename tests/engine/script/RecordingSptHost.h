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

    std::vector<std::string> events;
    kuv::CEventFlags eventFlags;
    bool waitsSucceed = true;

private:
    bool Wait(const char* kind, int32_t ms)
    {
        events.push_back(std::string(kind) + ":" + std::to_string(ms));
        return waitsSucceed;
    }

    kuv::CSptCtrl* m_ctrl;
};

}  // namespace testsupport
