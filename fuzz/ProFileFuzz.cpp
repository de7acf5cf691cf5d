// Profile texts come from game data: any bytes must give defaults or values, never a read
// outside the text. The input is the text; names to look up are taken from its first bytes and
// from its own header and key lines, plus a few fixed ones.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/CharaCtrl.h"
#include "engine/data/ProFile.h"

namespace {

// The name of the first header "[name]" and the first key "key=" of the text, if any.
void NamesFromText(const std::string& text, std::vector<std::string>& sections,
                   std::vector<std::string>& keys)
{
    const size_t open = text.find('[');
    if (open != std::string::npos) {
        const size_t close = text.find(']', open);
        if (close != std::string::npos) sections.push_back(text.substr(open + 1, close - open - 1));
    }
    const size_t equals = text.find('=');
    if (equals != std::string::npos) {
        const size_t start = text.rfind('\n', equals);
        keys.push_back(text.substr(start == std::string::npos ? 0 : start + 1,
                                   equals - (start == std::string::npos ? 0 : start + 1)));
    }
}

void Probe(const kuv::CProFile& profile, const char* section, const char* key)
{
    org::CString text;
    org::CBuffer bytes;
    char small[4];
    char large[64];
    int32_t value = 0;
    profile.IsSection(section);
    profile.GetValue(section, key, "default", &text, &bytes);
    profile.GetString(section, key, "", small, sizeof small);
    profile.GetString(section, key, "d", large, sizeof large);
    for (int32_t index : {0, 1, 2, 3, 7, 1000, -1}) profile.GetInt(section, key, -1, index, &value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    kuv::CProFile profile;
    if (!profile.SetText(text.data(), static_cast<uint32_t>(text.size()))) return 0;

    std::vector<std::string> sections = {"CELL", "CHARA_01", "A", ""};
    std::vector<std::string> keys = {"a", "NAME", "TEXT_COLOR", "OPTION"};
    NamesFromText(text, sections, keys);
    if (size >= 2) {
        // Short names cut from the start of the input (a zero byte inside ends them).
        const size_t sectionLength = data[0] % 8;
        const size_t keyLength = data[1] % 8;
        if (2 + sectionLength + keyLength <= size) {
            sections.push_back(text.substr(2, sectionLength));
            keys.push_back(text.substr(2 + sectionLength, keyLength));
        }
    }
    for (const std::string& section : sections) {
        for (const std::string& key : keys) Probe(profile, section.c_str(), key.c_str());
    }

    kuv::CCharaCtrl table;
    table.LoadFrom(profile);
    table.FindByName("A");
    table.FindByVoice("A0001.ogg");
    return 0;
}
