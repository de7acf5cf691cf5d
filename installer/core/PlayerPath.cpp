/*
 * Translates between the player's spelling of a path and the logical one, and runs the
 * install-folder check on the translated name.
 */
#include "installer/core/PlayerPath.h"

#include "foundation/PathSplit.h"
#include "installer/core/InstallPath.h"
#include "installer/core/PathOps.h"
#include "platform/Mounts.h"
#include "platform/Sjis.h"
#include "platform/TextCodec.h"

namespace inst {

std::string ToPlayerPath(const std::string& logical) { return plat::ReplaceSeparators(logical, '\\', '/'); }

bool FromPlayerPath(const std::string& typedUtf8, std::string& logical)
{
    logical.clear();
    std::string text;
    if (!plat::Utf8ToCp932(typedUtf8, text)) return false;
    text = plat::ReplaceSeparators(text, '/', '\\');
    std::string home;
    // Separators are already converted, so testing for '\' covers "~/games" too. With home
    // "\home\me" that gives "\home\me\games", while "~bob" is left alone. When no home folder is
    // found, the "~" stays as an ordinary character and the call still succeeds.
    if (!text.empty() && text[0] == '~' && (text.size() == 1 || text[1] == '\\') && GetHomeFolder(home)) {
        org::RemoveTrailingBackslash(home);
        text = home + text.substr(1);
    }
    logical = text;
    return true;
}

int ValidatePlayerPath(const std::string& typedUtf8, std::string& logical)
{
    // The mount table is built for this one check.
    const plat::CMountTable mounts;
    return ValidatePlayerPath(typedUtf8, logical, mounts);
}

int ValidatePlayerPath(const std::string& typedUtf8, std::string& logical, const plat::CMountTable& mounts)
{
    if (!FromPlayerPath(typedUtf8, logical)) return kPathBadCharacter;
    return ValidateInstallPath(logical.c_str(), mounts);
}

}  // namespace inst
