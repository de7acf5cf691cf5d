// The application's presentation of the game picture: handing a new picture over with a
// cross-fade or a screen effect, filling the screen, and the message window's open and close
// times. Every transition starts from the back buffer (what the window shows) and leaves the new
// picture there.
#include <cstdlib>

#include "engine/ErrLog.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainWnd.h"
#include "engine/app/WindowEffectScreen.h"
#include "engine/effect/EffectHost.h"
#include "engine/effect/Effects.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteCtrl.h"
#include "engine/graphics/SpriteCtrl2.h"
#include "engine/graphics/SpriteMode.h"
#include "engine/screens/MesWnd.h"
#include "engine/script/SptCtrl.h"

namespace kuv {

namespace {

// The window and rule one transition runs with; the window holds input back while it lives.
class CEffectRun {
public:
    CEffectRun(plat::IGameWindow* window, const EFFECT_TIME_RULE& rule) : m_screen(window)
    {
        host.screen = &m_screen;
        host.timeRule = rule;
        host.pool = &g_GrpCtrl;
    }
    EFFECT_HOST host;

private:
    CWindowEffectScreen m_screen;
};

}  // namespace

EFFECT_TIME_RULE CKuvApp::GetEffectTimeRule() const
{
    EFFECT_TIME_RULE rule;
    rule.skipping = IsSkip();
    rule.scaling = m_config.effectScaling != 0;
    rule.noUseEffect = m_config.noUseEffect != 0;
    rule.effectSpeed = m_config.effectSpeed;
    return rule;
}

IGraphic* CKuvApp::GetScreenGraphic() const
{
    return m_spriteCtrl ? m_spriteCtrl->Render() : nullptr;
}

IGraphic* CKuvApp::GetBaseGraphic() const
{
    if (!m_pushedSprites.empty() && m_pushedSprites.back()) return m_pushedSprites.back()->GetCanvas();
    return GetScreenGraphic();
}

bool CKuvApp::SetGamePicture(IGraphic* image)
{
    return m_spriteCtrl && PutPicture(*m_spriteCtrl, image);
}

bool CKuvApp::PutPicture(CSpriteCtrl& sprites, IGraphic* image)
{
    if (image == nullptr) return false;
    IGraphic* copy = g_GrpCtrl.Clone(image);
    if (copy == nullptr) return false;   // the previous picture stays
    if (!sprites.SetGraphic(0, copy)) {
        g_GrpCtrl.Delete(copy);
        return false;
    }
    sprites.SetPos(0, image->GetX(), image->GetY());
    sprites.SetSize(0, -1, -1);
    sprites.Show(0, true);
    return true;
}

IGraphic* CKuvApp::NewScreenPicture()
{
    if (m_backBuffer == nullptr) return nullptr;
    IGraphic* screen = g_GrpCtrl.Clone(m_backBuffer);
    if (screen != nullptr) CopyScreen(screen);
    return screen;
}

bool CKuvApp::CopyScreen(IGraphic* image)
{
    IGraphic* picture = GetScreenGraphic();
    if (image == nullptr || picture == nullptr) return false;
    image->Draw(picture, 0, 0, picture->GetWidth(), picture->GetHeight(), 0, 0, 0);
    if (CMesWnd* mesWnd = m_mainWnd != nullptr ? m_mainWnd->GetMesWnd() : nullptr) {
        mesWnd->DrawTo(RECT{0, 0, image->GetWidth(), image->GetHeight()}, image);
    }
    return true;
}

bool CKuvApp::GrpDraw(int32_t time, IGraphic* image)
{
    if (!m_spriteCtrl) return false;
    const EFFECT_TIME_RULE rule = GetEffectTimeRule();
    if (ScaleEffectTime(time, rule) > 0 && m_backBuffer != nullptr) {
        if (!SetGamePicture(image)) return false;
        IGraphic* screen = NewScreenPicture();
        if (screen == nullptr) return false;
        bool shown = false;
        {
            CEffectRun run(GetGameWindow(), rule);
            CROSSFADE_PARAM fade;
            fade.time = time;
            fade.from = m_backBuffer;
            fade.to = screen;
            shown = DrawCrossFade(run.host, fade);
        }
        g_GrpCtrl.Delete(screen);
        return shown;
    }
    if (!SetGamePicture(image)) return false;
    AddUpdateRect(nullptr);
    Redraw();
    return true;
}

bool CKuvApp::CrossFadeTo(int32_t time, IGraphic* image)
{
    EFFECT_RECORD record;
    record.crossFade.time = IsSkip() ? 0 : time;
    record.crossFade.to = image;
    return DrawEffect(EFFECT_OVERLAP, record);
}

bool CKuvApp::FillScreen(int32_t time, uint8_t red, uint8_t green, uint8_t blue)
{
    IGraphic* current = m_spriteCtrl ? m_spriteCtrl->GetGraphic(0) : nullptr;
    if (current == nullptr) return false;
    IGraphic* fill = g_GrpCtrl.New(current->GetWidth(), current->GetHeight());
    if (fill == nullptr) return false;
    fill->Fill(red, green, blue, 255);
    if (ScaleEffectTime(time, GetEffectTimeRule()) > 0) {
        const bool shown = GrpDraw(time, fill);
        g_GrpCtrl.Delete(fill);
        return shown;
    }
    if (!SetGamePicture(fill)) {
        g_GrpCtrl.Delete(fill);
        return false;
    }
    g_GrpCtrl.Delete(fill);
    AddUpdateRect(nullptr);
    return true;
}

bool CKuvApp::DrawEffect(int effect, EFFECT_RECORD& record)
{
    const EFFECT_TIME_RULE rule = GetEffectTimeRule();
    // The effects that hand over a new picture make it the game picture first, animated or not.
    IGraphic* picture = nullptr;
    switch (effect) {
    case EFFECT_FADEIN: picture = record.fade.image; break;
    case EFFECT_OVERLAP: picture = record.crossFade.to; break;
    case EFFECT_BRAIND: picture = record.blind.to; break;
    case EFFECT_GRAYSCALEWIPE:
    case EFFECT_GRAYSCALEFADE: picture = record.rule.to; break;
    case EFFECT_GRAYSCALEDELAYFADE: picture = record.delayFade.to; break;
    case EFFECT_MOSAICIN: picture = record.mosaic.image; break;
    default: break;
    }
    if (picture != nullptr) SetGamePicture(picture);
    AddUpdateRect(nullptr);

    int32_t time = 0;
    switch (effect) {
    case EFFECT_FADEIN:
    case EFFECT_FADEOUT: time = record.fade.time; break;
    case EFFECT_OVERLAP: time = record.crossFade.time; break;
    case EFFECT_BRAIND: time = record.blind.stripeTime; break;
    case EFFECT_VIBRATION: time = record.vibration.time; break;
    case EFFECT_GRAYSCALEWIPE:
    case EFFECT_GRAYSCALEFADE: time = record.rule.time; break;
    case EFFECT_GRAYSCALEDELAYFADE: time = record.delayFade.timePerLevel * 255 + record.delayFade.fadeTime; break;
    case EFFECT_MOSAICIN:
    case EFFECT_MOSAICOUT:
    case EFFECT_CUTIN: break;   // always run, whatever their time (below)
    default: return true;
    }
    // A fade out fills the screen also when it is not animated, so a skipped scene change does
    // not leave the old picture up.
    if (effect == EFFECT_FADEOUT) {
        const bool filled = FillScreen(time, record.fade.r, record.fade.g, record.fade.b);
        if (!filled) WriteErrLog("CKuvApp::DrawEffect(){ effect %d == false }\n", effect);
        return filled;
    }
    // The mosaics and the cut-in run even without time: the mosaics draw their frames (without
    // waiting while skipping), the cut-in lands its picture.
    const bool alwaysRun = effect == EFFECT_MOSAICIN || effect == EFFECT_MOSAICOUT || effect == EFFECT_CUTIN;
    if (m_backBuffer == nullptr || (!alwaysRun && ScaleEffectTime(time, rule) <= 0)) return true;

    const bool newScreen = effect != EFFECT_VIBRATION && effect != EFFECT_MOSAICOUT && effect != EFFECT_CUTIN;
    IGraphic* screen = newScreen ? NewScreenPicture() : nullptr;
    // The effect's own pictures: it starts from the back buffer (what the window shows) and
    // ends on the new screen.
    EFFECT_RECORD run = record;
    switch (effect) {
    case EFFECT_FADEIN: run.fade.image = screen; break;
    case EFFECT_OVERLAP:
        run.crossFade.from = m_backBuffer;
        run.crossFade.to = GetScreenGraphic();   // the picture without the message window
        break;
    case EFFECT_BRAIND:
        run.blind.from = m_backBuffer;
        run.blind.to = screen;
        break;
    case EFFECT_VIBRATION: run.vibration.image = m_backBuffer; break;
    case EFFECT_GRAYSCALEWIPE:
    case EFFECT_GRAYSCALEFADE:
        run.rule.from = m_backBuffer;
        run.rule.to = screen;
        break;
    case EFFECT_GRAYSCALEDELAYFADE:
        run.delayFade.from = m_backBuffer;
        run.delayFade.to = screen;
        break;
    case EFFECT_MOSAICIN: run.mosaic.image = screen; break;
    case EFFECT_MOSAICOUT: run.mosaic.image = m_backBuffer; break;
    case EFFECT_CUTIN:
        // The cut-in moves over the scene as the player sees it: with the message window on top.
        if (run.cutin.base != nullptr && m_mainWnd != nullptr && m_mainWnd->GetMesWnd() != nullptr) {
            const RECT whole{0, 0, run.cutin.base->GetWidth(), run.cutin.base->GetHeight()};
            m_mainWnd->GetMesWnd()->DrawTo(whole, run.cutin.base);
        }
        break;
    default: break;
    }
    // The mosaics take their whole time whatever the effect speed; only skipping shortens them.
    EFFECT_TIME_RULE effectRule = rule;
    if (effect == EFFECT_MOSAICIN || effect == EFFECT_MOSAICOUT) effectRule.scaling = false;
    bool drawn = false;
    {
        CEffectRun effectRun(GetGameWindow(), effectRule);
        // The mosaics are not among the dispatcher's effects.
        if (effect == EFFECT_MOSAICIN) {
            drawn = DrawMosaicIn(effectRun.host, run.mosaic);
        } else if (effect == EFFECT_MOSAICOUT) {
            drawn = DrawMosaicOut(effectRun.host, run.mosaic);
        } else {
            drawn = DrawEffectEx(effectRun.host, effect, run);
        }
    }
    if (effect == EFFECT_CUTIN && run.cutin.base != nullptr) {
        m_backBuffer->Draw(run.cutin.base, 0, 0, run.cutin.base->GetWidth(), run.cutin.base->GetHeight(), 0, 0, 0);
    }
    // The fade-in and the mosaic leave their image untouched: the back buffer must hold what
    // the window now shows.
    if (screen != nullptr && (effect == EFFECT_FADEIN || effect == EFFECT_MOSAICIN)) {
        m_backBuffer->Draw(screen, 0, 0, screen->GetWidth(), screen->GetHeight(), 0, 0, 0);
    }
    g_GrpCtrl.Delete(screen);
    if (!drawn) WriteErrLog("CKuvApp::DrawEffect(){ effect %d == false }\n", effect);
    return drawn;
}

int32_t CKuvApp::MesWndEffectTime() const
{
    if (IsSkip()) return 0;
    const int32_t speed = m_config.effectSpeed;
    if (m_config.effectScaling != 0) {
        return m_config.noUseEffect != 0 || speed == 0 ? 0 : speed * speed / 255;
    }
    return m_config.noUseEffect != 0 ? 0 : speed;
}

bool CKuvApp::SetMesWnd(int32_t x, int32_t y, const char* windowImage, const char* buttonImage)
{
    if (m_mainWnd == nullptr || !m_mainWnd->SetMesWnd(x, y, windowImage, buttonImage)) return false;
    // The rebuilt window shows every button normal and enabled: it follows the game at once.
    m_shownSkip = kNotShown;
    m_shownAuto = kNotShown;
    FollowMesWndButtons();
    return true;
}

bool CKuvApp::OpenMesWnd()
{
    return m_mainWnd != nullptr && m_mainWnd->ShowMesWnd(MesWndEffectTime());
}

bool CKuvApp::CloseMesWnd()
{
    return m_mainWnd != nullptr && m_mainWnd->HideMesWnd(MesWndEffectTime());
}

bool CKuvApp::ScrollGraphic(int slot, int32_t time, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    CSptGraphics* slots = m_sptCtrl ? &m_sptCtrl->GetGraphics() : nullptr;
    IGraphic* image = slots != nullptr ? slots->GetGraphic(slot) : nullptr;
    if (image == nullptr || m_backBuffer == nullptr) return false;
    if (IsZoom()) {
        x1 *= 2;
        y1 *= 2;
        x2 *= 2;
        y2 *= 2;
    }
    // The background: every other shown slot, composed without this one.
    IGraphic* moving = g_GrpCtrl.Clone(image);
    IGraphic* background = g_GrpCtrl.New(m_size[SIZE_WINDOW_W], m_size[SIZE_WINDOW_H]);
    if (moving == nullptr || background == nullptr) {
        g_GrpCtrl.Delete(moving);
        g_GrpCtrl.Delete(background);
        return false;
    }
    const uint8_t shown = image->GetFlag();
    slots->SetGrpFlag(slot, 0);
    slots->DrawAll(background);
    slots->SetGrpFlag(slot, shown);

    bool result = false;
    {
        ver2::CSpriteCtrl layer;
        layer.SetGraphic(0, moving);   // the layer owns the copy from here on
        SPRITE_ENTRY entry{0, 0, moving->GetWidth(), moving->GetHeight(), x1, y1, 0, 1, 255};
        if (IsZoom() && m_spriteCtrl && m_spriteCtrl->GetSprite(0) != nullptr) {
            entry.dx += m_spriteCtrl->GetSprite(0)->GetX();
            entry.dy += m_spriteCtrl->GetSprite(0)->GetY();
        }
        layer.SetEntry(0, entry, false);
        // A shown message window rides on top of the scroll: its images and entries are lent to
        // the layer, one number up.
        CMesWnd* mesWnd = m_mainWnd != nullptr ? m_mainWnd->GetMesWnd() : nullptr;
        const bool withMesWnd = mesWnd != nullptr && mesWnd->IsOpen() && mesWnd->IsShown();
        const int32_t lentImages = withMesWnd ? mesWnd->GetGraphicTableSize() : 0;
        for (int32_t n = 0; n < lentImages; ++n) {
            if (IGraphic* part = mesWnd->GetGraphic(n)) layer.SetGraphic(n + 1, part);
        }
        for (int32_t i = 0; withMesWnd && i < mesWnd->GetEntryTableSize(); ++i) {
            if (const SPRITE_ENTRY* part = mesWnd->GetEntry(i)) {
                SPRITE_ENTRY lent = *part;
                lent.graphic += 1;
                layer.SetEntry(i + 1, lent, false);
            }
        }
        org::CSpriteMoveMode move(&layer);
        move.SetMove(static_cast<uint32_t>(time < 0 ? 0 : time), x2 - x1, y2 - y1);
        move.Add(0);
        layer.AddMode(&move);
        {
            CEffectRun run(GetGameWindow(), GetEffectTimeRule());
            result = DrawSpriteModes(run.host, time, background, &layer);
        }
        layer.RemoveMode(&move);
        move.Stop();
        // The message window's images stay the window's.
        for (int32_t n = 0; n < lentImages; ++n) layer.DetachGraphic(n + 1);
    }
    g_GrpCtrl.Delete(background);
    AddUpdateRect(nullptr);
    return result;
}

bool CKuvApp::EndStretchMode(int zero, uint32_t flags)
{
    if (zero != 0) return true;
    m_stretchView = static_cast<uint8_t>(flags & 1);
    if ((flags & 3) != 0 || !IsZoom() || !m_spriteCtrl) return true;
    IGraphic* zoomed = m_spriteCtrl->GetGraphic(0);
    const org::CSprite* sprite = m_spriteCtrl->GetSprite(0);
    IGraphic* screen = g_GrpCtrl.New(m_size[SIZE_WINDOW_W], m_size[SIZE_WINDOW_H]);
    if (zoomed == nullptr || sprite == nullptr || screen == nullptr) {
        g_GrpCtrl.Delete(screen);
        return true;
    }
    screen->Draw(zoomed, 0, 0, screen->GetWidth(), screen->GetHeight(), std::abs(sprite->GetX()),
                 std::abs(sprite->GetY()), 0);
    if (m_spriteCtrl->SetGraphic(0, screen)) {
        m_spriteCtrl->SetPos(0, 0, 0);
        m_spriteCtrl->SetSize(0, -1, -1);
        m_spriteCtrl->Show(0, true);
        m_config.variant[0] = 0;
    } else {
        g_GrpCtrl.Delete(screen);
    }
    AddUpdateRect(nullptr);
    return true;
}

}  // namespace kuv
