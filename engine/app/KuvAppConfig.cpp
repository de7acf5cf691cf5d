// The settings sheet (engine command 2): the pages' records filled from the player's settings and
// the character table, the sheet run over the window, and on OK every record written back and
// applied in a fixed order. Cancel changes nothing (the sound page puts its live changes back
// itself).
#include <algorithm>

#include "engine/ErrLog.h"
#include "engine/app/AppSndPgHost.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainWnd.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/SpriteCtrl.h"
#include "engine/screens/ConfigSheet.h"
#include "engine/screens/GmBase.h"
#include "engine/screens/MesWnd.h"
#include "engine/script/SptCtrl.h"
#include "platform/FontList.h"

namespace kuv {

namespace {

CMesWnd* MesWndOf(CMainWnd* mainWnd) { return mainWnd != nullptr ? mainWnd->GetMesWnd() : nullptr; }

}  // namespace

CONFIG_SHEET_DATA CKuvApp::MakeConfigSheetData()
{
    CONFIG_SHEET_DATA data;
    data.window.color = m_config.mesWnd;
    data.window.defaultColor = m_config.mesWndDefault;

    TEXTPG_DATA& text = data.text;
    text.messageSpeed = m_config.messageSpeed;
    text.messageNoWait = m_config.messageNoWait != 0;
    text.autoSpeed = m_config.autoSpeed;
    text.autoNoWait = m_config.autoNoWait != 0;
    text.noCharaColor = m_config.noCharaColor != 0;
    // The first characters of the table, then the other speakers' entry.
    const int characters = std::min<int>(GetCharaCount(), kCharaArrayCharacters);
    for (int i = 0; i < characters; ++i) {
        const tag_CHARA_INFO* info = GetCharaInfo(i);
        const tag_CHARA_INFO* file = GetCharaFileInfo(i);
        CHARA_COLOR_ENTRY& entry = text.chara[static_cast<size_t>(i)];
        entry.name = info->name;
        entry.color = info->color;
        entry.defaultColor = file != nullptr ? file->color : info->color;
    }
    CHARA_COLOR_ENTRY& other = text.chara[static_cast<size_t>(characters)];
    other.name = CCharaCtrl::kOtherCharaName;
    other.color = m_config.otherCharaColor;
    other.defaultColor = KUV_CONFIG{}.otherCharaColor;

    data.font.style = m_config.textStyle;
    data.font.testHeight = GetDefaultFont().rubySize;

    SND_PG_RECORD& sound = data.sound;
    for (int channel = 0; channel < SND_CH_COUNT; ++channel) sound.channel[channel] = m_config.sound[channel];
    // Only the characters the game lets the player silence (bit 0 of their third option).
    for (int i = 0; i < GetCharaCount(); ++i) {
        const tag_CHARA_INFO* info = GetCharaInfo(i);
        if (info->option[2].flagA) sound.voices.push_back(SND_PG_VOICE{org::ToStdString(info->name), info->voiceOff, i});
    }
    sound.playSeQsave = m_config.playSeQsave;
    sound.clickStopVoice = m_config.clickStopVoice;
    sound.voiceCloseMessageWindow = m_config.voiceCloseMessageWindow;
    sound.skipPlayVoice = m_config.skipPlayVoice;

    data.system = SystemBlockOf(m_config);
    return data;
}

void CKuvApp::RunConfigSheet()
{
    plat::IGameWindow* window = GetGameWindow();
    if (window == nullptr || m_platform == nullptr) return;
    CAppSndPgHost soundHost(*this);
    CConfigSheet sheet(MakeConfigSheetData(), plat::GetFontList(), soundHost, m_platform->SystemProbe());
    if (!window->RunPropSheet(sheet)) return;
    ApplyConfigSheet(sheet.Data());
}

void CKuvApp::ApplyConfigSheet(const CONFIG_SHEET_DATA& data)
{
    // 1. The message window's colour.
    m_config.mesWnd = data.window.color;
    if (CMesWnd* mesWnd = MesWndOf(m_mainWnd)) mesWnd->SetWindowColor(&m_config.mesWnd);

    // 2. Text speeds, the speakers' colours (kept in the character table, not in config.inf),
    // the text style.
    m_config.messageSpeed = data.text.messageSpeed;
    m_config.messageNoWait = data.text.messageNoWait ? 1 : 0;
    m_config.autoSpeed = data.text.autoSpeed;
    m_config.autoNoWait = data.text.autoNoWait ? 1 : 0;
    const int characters = std::min<int>(GetCharaCount(), kCharaArrayCharacters);
    for (int i = 0; i < characters; ++i) GetCharaInfo(i)->color = data.text.chara[static_cast<size_t>(i)].color;
    m_config.otherCharaColor = data.text.chara[static_cast<size_t>(characters)].color;
    m_config.textStyle = data.font.style;
    m_config.noCharaColor = data.text.noCharaColor ? 1 : 0;

    // 3. Sound: mutes and volumes (the use flags stay), the voice switches, the voice options.
    for (int channel = 0; channel < SND_CH_COUNT; ++channel) {
        m_config.sound[channel].mute = data.sound.channel[channel].mute;
        m_config.sound[channel].volume = std::clamp(data.sound.channel[channel].volume, 0, kVolumeMax);
    }
    for (const SND_PG_VOICE& voice : data.sound.voices) {
        if (tag_CHARA_INFO* info = GetCharaInfo(voice.chara)) info->voiceOff = voice.voiceOff;
    }
    m_config.playSeQsave = data.sound.playSeQsave;
    m_config.clickStopVoice = data.sound.clickStopVoice;
    m_config.voiceCloseMessageWindow = data.sound.voiceCloseMessageWindow;
    m_config.skipPlayVoice = data.sound.skipPlayVoice;

    // 4. The system block. The channels follow the stored settings only now, since whether
    // sound plays while the window is inactive is part of this block.
    StoreSystemBlock(data.system, m_config);
    if (m_sptCtrl) m_sptCtrl->GetSound().ApplySettings();

    // 5. The scene composed again from its files, a choice on screen rebuilt over it.
    const bool rebuilt = m_sptCtrl && RebuildScenePicture();

    // 6. The window's copies of the settings.
    if (m_mainWnd != nullptr) {
        m_mainWnd->SetConfirmExit(m_config.dlgEnd != 0);
        m_mainWnd->SetConfirmReturn(m_config.dlgReturnTitle != 0);
        m_mainWnd->SetKeepSoundWhenMinimized(m_config.nonactivePlaySound != 0);
    }

    // 7. The message text in the new style, drawn whole at once.
    const std::string last = org::ToStdString(m_lastMessage);
    m_lastStyle = MessageStyle(last.c_str());
    if (m_mainWnd != nullptr) {
        m_mainWnd->SetTextStyle(m_lastStyle);
        CMesWnd* mesWnd = MesWndOf(m_mainWnd);
        if (mesWnd != nullptr && m_mainWnd->IsMesWndOpen()) mesWnd->SetText(nullptr, 0);
    }

    // 8. A reveal that ran is over (the text shows whole): it ends as a reveal ends, with the
    // click wait or the auto delay after it, so the script does not run on past the message.
    if (GetWait(WAIT_TEXT)) SetWait(WAIT_TEXT, false);
    if (IsCtrlSkip()) SetMode(1, true);
    if (m_autoMode != 0 && GetWait(WAIT_CLICK) && m_mainWnd != nullptr) {
        const int32_t delay = AutoDelay();
        if (delay > 0) m_mainWnd->SetWaitClick(static_cast<uint32_t>(delay));
    }
    if (m_sptCtrl && m_sptCtrl->IsSelecting()) ClearWaits({WAIT_CLICK, WAIT_TEXT});

    // 9. The screen on top: the text style, and the new scene as its background.
    if (CGmBase* top = GetTopGamen()) {
        top->SetTextStyle(&m_config.textStyle);
        if (rebuilt) {
            if (IGraphic* background = g_GrpCtrl.New(m_size[SIZE_WINDOW_W], m_size[SIZE_WINDOW_H])) {
                CopyScreen(background);
                top->SwapDrawBuffer(background);
                g_GrpCtrl.Delete(background);
            }
        }
    }
}

bool CKuvApp::RebuildScenePicture()
{
    CSptGraphics& graphics = m_sptCtrl->GetGraphics();
    graphics.RestoreGraphics();
    // Twice the window holds the scene at either level of the zoom.
    const int32_t width = 2 * m_size[SIZE_WINDOW_W];
    const int32_t height = 2 * m_size[SIZE_WINDOW_H];
    IGraphic* picture = width > 0 && height > 0 ? g_GrpCtrl.New(width, height) : nullptr;
    if (picture == nullptr) {
        WriteErrLog("CKuvApp::RebuildScenePicture(){ g_GrpCtrl.New( %d, %d ) == NULL }\n", width, height);
        return false;
    }
    picture->Fill(0, 0, 0, 255);
    picture->SetPos(0, 0);
    graphics.DrawAll(picture);

    // The game picture lives in the oldest controller while screens have pushed their own; those
    // keep what they show (a choice is rebuilt below, other screens get their background in the
    // last step).
    CSpriteCtrl* game = m_pushedSprites.empty() ? m_spriteCtrl.get() : m_pushedSprites.back().get();
    bool placed = false;
    if (game != nullptr) {
        // A zoomed scene keeps the part the player moved to.
        const org::CSprite* old = game->GetSprite(0);
        if (IsZoom() && old != nullptr) picture->SetPos(std::min(old->GetX(), 0), std::min(old->GetY(), 0));
        placed = PutPicture(*game, picture);
        game->AddUpdateRect(nullptr);
        if (game != m_spriteCtrl.get()) game->Render();
    }
    g_GrpCtrl.Delete(picture);
    AddUpdateRect(nullptr);
    graphics.RedrawSelect();
    return placed;
}

}  // namespace kuv
