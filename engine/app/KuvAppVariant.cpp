// The application's picture loads: variants by its switches, the normal and zoomed forms, save
// thumbnails.
#include "engine/app/KuvApp.h"
#include "engine/graphics/GraphicVariant.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/script/SptCtrl.h"

namespace kuv {

bool CKuvApp::LoadGraphicVariant(IGraphic* target, const char* name, uint32_t mask)
{
    return LoadGraphicWithFlags(target, name, mask, m_config.variant);
}

namespace {

// The variant loader with the zoom flag taken as zoom for the one call.
bool LoadWithZoom(CKuvApp& app, uint8_t zoom, IGraphic* target, const char* name, uint32_t mask)
{
    uint8_t* flags = app.GetVariantFlags();
    const uint8_t kept = flags[0];
    flags[0] = zoom;
    const bool loaded = app.LoadGraphicVariant(target, name, mask);
    flags[0] = kept;
    return loaded;
}

}  // namespace

bool CKuvApp::LoadGraphicNormal(IGraphic* target, const char* name, uint32_t mask)
{
    return LoadWithZoom(*this, 0, target, name, mask);
}

bool CKuvApp::LoadGraphicStretch(IGraphic* target, const char* name, uint32_t mask)
{
    return LoadWithZoom(*this, 1, target, name, mask);
}

bool CKuvApp::LoadThumbnailGraphic(IGraphic* target, const char* name)
{
    if (target == nullptr || name == nullptr) return false;
    const std::string thumbnail = std::string("S") + name;
    IGraphic* loaded = g_GrpCtrl.New(thumbnail.c_str(), false);
    if (loaded == nullptr) return false;
    target->Swap(loaded);
    g_GrpCtrl.Delete(loaded);
    return true;
}

IGraphic* CKuvApp::CaptureThumbnail()
{
    g_GrpCtrl.Delete(m_thumbnail);
    m_thumbnail = m_sptCtrl ? m_sptCtrl->GetGraphics().CreateModeGraphic(CSptGraphics::MODE_SAVE) : nullptr;
    return m_thumbnail;
}

}  // namespace kuv
