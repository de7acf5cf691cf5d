// A script host that records what the interpreter asks of the application, as short event texts,
// and forwards script loads to the control as the application does. Its variant loaders find the
// solid pictures of its table; the pictures handed over for presentation are kept as snapshots.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/GrpCtrl.h"
#include "engine/script/SptCtrl.h"
#include "engine/script/SptHost.h"
#include "engine/script/Variables.h"
#include "tests/engine/ImageFixtures.h"

namespace testsupport {

// A copy of an image as it was when the host saw it.
struct Shot {
    std::string name;
    int32_t x = 0, y = 0, width = 0, height = 0;
    uint8_t opacity = 0;
    std::vector<imgtest::Px> pixels;

    static Shot Of(const kuv::IGraphic* image)
    {
        Shot shot;
        if (image == nullptr) return shot;
        shot.name = image->GetName() != nullptr ? image->GetName() : "";
        shot.x = image->GetX();
        shot.y = image->GetY();
        shot.width = image->GetWidth();
        shot.height = image->GetHeight();
        shot.opacity = image->GetAlpha();
        if (image->GetBits() != nullptr) shot.pixels = imgtest::Pixels(*image);
        return shot;
    }
    imgtest::Px At(int32_t px, int32_t py) const { return pixels.at(size_t(py) * size_t(width) + size_t(px)); }
};

// A solid picture of the variant table.
struct FakePicture {
    int32_t width = 1;
    int32_t height = 1;
    imgtest::Px colour;
};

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
        if (closeEndsGame && m_ctrl != nullptr) m_ctrl->Stop();
        return 1;
    }
    kuv::CEventFlags& GetEventFlags() override { return eventFlags; }
    void SetTextHeight(int32_t height) override { events.push_back("font:" + std::to_string(height)); }

    bool IsSkip() override { return skip; }
    bool IsZoom() override { return zoom; }
    // The variant loaders find only the pictures of the table (none by default: callers fall
    // back to the plain name).
    bool LoadGraphicVariant(kuv::IGraphic* target, const char* name, uint32_t mask) override
    {
        return Variant("variant:", target, name, mask);
    }
    bool LoadGraphicNormal(kuv::IGraphic* target, const char* name, uint32_t mask) override
    {
        return Variant("normal:", target, name, mask);
    }
    bool LoadGraphicStretch(kuv::IGraphic* target, const char* name, uint32_t mask) override
    {
        return Variant("stretch:", target, name, mask);
    }
    bool LoadThumbnailGraphic(kuv::IGraphic* target, const char* name) override
    {
        events.push_back(std::string("thumb:") + name);
        return Fill(target, std::string("S") + name);
    }
    bool GrpDraw(int32_t time, kuv::IGraphic* image) override
    {
        events.push_back("grpdraw:" + std::to_string(time));
        drawn.push_back(Shot::Of(image));
        return grpDrawSucceeds;
    }
    bool DrawEffect(int effect, kuv::EFFECT_RECORD& record) override
    {
        events.push_back("effect:" + std::to_string(effect));
        lastEffect = record;
        effectImages.clear();
        const std::pair<const char*, kuv::IGraphic*> fields[] = {
            {"fade.image", record.fade.image},      {"crossFade.from", record.crossFade.from},
            {"crossFade.to", record.crossFade.to},  {"cutin.base", record.cutin.base},
            {"cutin.moving", record.cutin.moving},  {"blind.from", record.blind.from},
            {"blind.to", record.blind.to},          {"vibration.image", record.vibration.image},
            {"stretch.image", record.stretch.image}, {"rule.from", record.rule.from},
            {"rule.to", record.rule.to},            {"delayFade.from", record.delayFade.from},
            {"delayFade.to", record.delayFade.to},  {"mosaic.image", record.mosaic.image},
        };
        const kuv::EFFECT_RULE* rule = effect == kuv::EFFECT_GRAYSCALEDELAYFADE ? &record.delayFade.rule
                                       : effect == kuv::EFFECT_GRAYSCALEWIPE || effect == kuv::EFFECT_GRAYSCALEFADE
                                           ? &record.rule.rule
                                           : nullptr;
        ruleBytes.clear();
        if (rule != nullptr && rule->bytes != nullptr && rule->width > 0 && rule->height > 0) {
            ruleBytes.assign(rule->bytes, rule->bytes + size_t(rule->width) * size_t(rule->height));
        }
        effectShots.clear();
        for (const auto& [field, image] : fields) {
            if (image == nullptr) continue;
            effectImages.emplace_back(field);
            effectShots[field] = Shot::Of(image);
        }
        return effectSucceeds;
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
        return openMesWndSucceeds;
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

    // Sounds: the settings are the test's; waits and message boxes are recorded.
    bool IsSoundAvailable() override { return soundAvailable; }
    void GetSoundSettings(kuv::SPT_SOUND_SETTINGS& settings) override { settings = soundSettings; }
    void SetSoundWait(bool on) override { soundWait = on; }
    bool GetKeyText(const char* key, std::string& text) override
    {
        const auto found = keyTexts.find(key);
        if (found == keyTexts.end()) return false;
        text = found->second;
        return true;
    }
    void ShowMessageText(const char* text) override { events.push_back(std::string("message:") + text); }
    bool PlayMovie(const RECT& area, const char* file) override
    {
        events.push_back("movie:" + std::to_string(area.left) + "," + std::to_string(area.top) + "," +
                         std::to_string(area.right) + "," + std::to_string(area.bottom) + ":" + file);
        return moviePlays;
    }
    void OnSelectStarted() override { events.push_back("select-started"); }
    // Screens open unless their index is in failingScreens.
    bool Gamen(int index) override
    {
        events.push_back("gamen:" + std::to_string(index));
        return failingScreens.count(index) == 0;
    }
    bool IsReturnToExtras() override { return returnToExtras; }

    // Fills target with the table's picture of that name; false when there is none.
    bool Fill(kuv::IGraphic* target, const std::string& name) const
    {
        const auto found = pictures.find(name);
        if (target == nullptr || found == pictures.end()) return false;
        const FakePicture& p = found->second;
        return target->Create(p.width, p.height, 255) && target->Fill(p.colour.r, p.colour.g, p.colour.b, p.colour.a);
    }

    std::vector<std::string> events;
    kuv::CEventFlags eventFlags;
    bool waitsSucceed = true;
    bool closeEndsGame = false;   // a close stops the interpreter, as when the window goes
    bool skip = false;
    bool zoom = false;
    kuv::IGraphic* baseGraphic = nullptr;

    std::map<std::string, FakePicture> pictures;   // what the variant and thumbnail loaders find
    kuv::CGrpCtrl* variantPool = nullptr;          // where the variant loaders find the plain name
    std::vector<Shot> drawn;                       // every picture handed to GrpDraw
    kuv::EFFECT_RECORD lastEffect;                 // its images are gone after the call
    std::vector<std::string> effectImages;         // the record's image fields that were set
    std::map<std::string, Shot> effectShots;       // and their pictures, by field
    std::vector<uint8_t> ruleBytes;                // the rule of a rule effect, copied
    bool grpDrawSucceeds = true;
    bool effectSucceeds = true;
    bool openMesWndSucceeds = true;
    bool soundAvailable = true;
    kuv::SPT_SOUND_SETTINGS soundSettings;
    bool soundWait = false;
    std::map<std::string, std::string> keyTexts;   // the strings file GetKeyText reads
    bool moviePlays = true;
    std::set<int> failingScreens;
    bool returnToExtras = false;

private:
    bool Variant(const char* kind, kuv::IGraphic* target, const char* name, uint32_t mask)
    {
        events.push_back(std::string(kind) + name + ":" + std::to_string(mask));
        if (Fill(target, name)) return true;
        // As the engine's loader does: the plain name from the pool when no variant is there.
        kuv::IGraphic* plain = variantPool != nullptr && target != nullptr ? variantPool->New(name, false) : nullptr;
        if (plain == nullptr) return false;
        target->Swap(plain);
        variantPool->Delete(plain);
        return true;
    }
    bool Wait(const char* kind, int32_t ms)
    {
        events.push_back(std::string(kind) + ":" + std::to_string(ms));
        return waitsSucceed;
    }

    kuv::CSptCtrl* m_ctrl;
};

}  // namespace testsupport
