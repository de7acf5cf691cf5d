/*
 * Builds a switch-dependent image name and tries it before the plain one, so a picture without
 * variants still loads.
 */
#include "engine/graphics/GraphicVariant.h"

#include <cstring>

#include "engine/graphics/GrpCtrl.h"

namespace kuv {

std::string VariantName(const char* name, uint32_t mask, const uint8_t* flags)
{
    if (name == nullptr || flags == nullptr) return std::string();
    std::string variant(name);
    // Lowest bit first: "bg" with mask 5, flags[0] = 1 and flags[2] = 0 becomes "bg+$".
    for (int bit = 0; bit < kVariantFlagCount; ++bit) {
        if ((mask & (1u << bit)) == 0) continue;
        const bool set = flags[bit] != 0;
        if (bit == 0) {
            variant += set ? '+' : '-';
        } else {
            variant += set ? '#' : '$';
        }
    }
    return variant.size() <= kMaxVariantName ? variant : std::string();
}

bool LoadGraphicWithFlags(IGraphic* target, const char* name, uint32_t mask, const uint8_t* flags)
{
    if (target == nullptr || name == nullptr) return false;
    IGraphic* loaded = nullptr;
    const std::string variant = VariantName(name, mask, flags);
    // Mask 0 yields the plain name itself, which the fallback tries anyway.
    if (!variant.empty() && variant != name) loaded = g_GrpCtrl.New(variant.c_str(), false);
    if (loaded == nullptr) loaded = g_GrpCtrl.New(name, false);
    if (loaded == nullptr) return false;
    target->Swap(loaded);
    // After the swap, loaded holds target's former pixels.
    g_GrpCtrl.Delete(loaded);
    return true;
}

}  // namespace kuv
