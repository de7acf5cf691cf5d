/*
 * Builds the text in one pass over the template; the inserted name is not scanned again, so a '%'
 * in it stays.
 */
#include "engine/FileNameText.h"

#include "platform/DisplayPath.h"

namespace kuv {

std::string TextNamingFile(const std::string& text, const char* logicalName)
{
    const std::string shown = plat::PathForDisplay(logicalName);
    std::string result;
    bool named = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            if (text[i + 1] == '%') {
                result += '%';
                ++i;
                continue;
            }
            // Only the first "%s" counts: "5%% %s %s" with a.sav gives "5% a.sav %s".
            if (text[i + 1] == 's' && !named) {
                result += shown;
                named = true;
                ++i;
                continue;
            }
        }
        result += text[i];
    }
    if (!named && logicalName != nullptr) result += "\n" + shown;
    return result;
}

}  // namespace kuv
