/*
 * Lists folder names for images, sounds and scripts in search order, and adds to an owner those it
 * lacks.
 */
#include "engine/app/SearchFolders.h"

namespace kuv {

std::vector<std::string> ImageSearchFolders(const std::string& prefix)
{
    return {"GRP1", "GRP2", "GRP3", "Plugin", prefix + "GRP"};
}

std::vector<std::string> SoundSearchFolders(const std::string& prefix)
{
    return {"BGM", prefix + "BGM", "SE", prefix + "SE", "VOICE1", "VOICE2", "VOICE3", prefix + "VOICE"};
}

std::vector<std::string> ScriptSearchFolders(const std::string& prefix)
{
    return {"SNR", prefix + "SNR"};
}

void AddSearchFolders(CCurrentDir& owner, const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders) {
        bool listed = false;
        // The owner's list is read anew for each folder, so repeats within one call are caught
        // too: an empty prefix gives "SNR" twice and the second is dropped. The comparison is
        // case-sensitive.
        org::CList<org::CString>& list = owner.GetFolders();
        for (org::CListPos<org::CString> pos = list.GetHeadPosition(); pos.IsValid() && !listed;) {
            const char* text = list.GetNext(pos).node->value.GetBuf();
            listed = text != nullptr && folder == text;
        }
        if (!listed) owner.AddFolder(folder.c_str());
    }
}

}  // namespace kuv
