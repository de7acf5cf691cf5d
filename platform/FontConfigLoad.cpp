/*
 * Font set-ups are built from a given file, with the system's as fallback, and kept in a registry
 * by file name. The registry holds one reference and each caller gets another, so a caller's
 * FcConfigDestroy only lowers the count.
 */
#include "platform/FontConfigLoad.h"

#include <atomic>
#include <map>
#include <mutex>

namespace plat {

namespace {

std::atomic<int> g_builds{0};

// The shared set-ups, each holding one reference until the process ends.
class CFontConfigRegistry {
public:
    ~CFontConfigRegistry()
    {
        for (auto& entry : m_configs)
            if (entry.second.config != nullptr) FcConfigDestroy(entry.second.config);
    }

    SharedFontConfig Acquire(const std::string& file)
    {
        // Held during the build too, so threads asking for the same file at once cause a single
        // build. A null result is stored as well and not tried again.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_configs.find(file);
        if (found == m_configs.end()) {
            SharedFontConfig made;
            made.config = LoadFontConfig(file, made.fromFile);
            found = m_configs.emplace(file, made).first;
        }
        SharedFontConfig out = found->second;
        if (out.config != nullptr) FcConfigReference(out.config);
        return out;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, SharedFontConfig> m_configs;
};

}  // namespace

FcConfig* LoadFontConfig(const std::string& file, bool& fromFile)
{
    // Counts once per call, also when the file fails and the system's set-up is loaded instead.
    ++g_builds;
    fromFile = false;
    if (!file.empty()) {
        FcConfig* config = FcConfigCreate();
        if (config != nullptr &&
            FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue) &&
            FcConfigBuildFonts(config)) {
            fromFile = true;
            return config;
        }
        // Drops whatever the file had loaded, so none of its rules reach the fallback.
        if (config != nullptr) FcConfigDestroy(config);
    }
    return FcInitLoadConfigAndFonts();
}

SharedFontConfig AcquireFontConfig(const std::string& file)
{
    static CFontConfigRegistry registry;
    return registry.Acquire(file);
}

int FontConfigBuildCount()
{
    return g_builds.load();
}

}  // namespace plat
