#include "platform/FontConfigLoad.h"

namespace plat {

FcConfig* LoadFontConfig(const std::string& file, bool& fromFile)
{
    fromFile = false;
    if (!file.empty()) {
        FcConfig* config = FcConfigCreate();
        if (config != nullptr &&
            FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue) &&
            FcConfigBuildFonts(config)) {
            fromFile = true;
            return config;
        }
        if (config != nullptr) FcConfigDestroy(config);
    }
    return FcInitLoadConfigAndFonts();
}

}  // namespace plat
