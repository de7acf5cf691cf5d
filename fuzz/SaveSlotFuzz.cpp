// A save slot file comes from the player's disk and may be damaged, cut short or foreign: any
// bytes must be refused or parsed without a read outside them, whatever parses must build back
// into a file that parses to the same record, and no file name of a parsed slot may reach outside
// the game folder.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/Markup.h"
#include "engine/save/SaveSlotFile.h"

namespace {

bool SameTime(const kuv::SAVE_TIME& a, const kuv::SAVE_TIME& b)
{
    return a.year == b.year && a.month == b.month && a.dayOfWeek == b.dayOfWeek && a.day == b.day &&
           a.hour == b.hour && a.minute == b.minute && a.second == b.second && a.milliseconds == b.milliseconds;
}

bool SameImage(const kuv::SAVE_IMAGE& a, const kuv::SAVE_IMAGE& b)
{
    return a.slot == b.slot && a.drawn == b.drawn && a.x == b.x && a.y == b.y && a.width == b.width &&
           a.height == b.height && a.rate == b.rate && a.value == b.value && a.fileName == b.fileName;
}

bool SameButton(const kuv::SAVE_CHOICE_BUTTON& a, const kuv::SAVE_CHOICE_BUTTON& b)
{
    return a.index == b.index && a.x == b.x && a.y == b.y && a.enabled == b.enabled && a.caption == b.caption;
}

bool SameSound(const kuv::SAVE_SOUND& a, const kuv::SAVE_SOUND& b)
{
    return a.slot == b.slot && a.looping == b.looping && a.playing == b.playing && a.channel == b.channel &&
           a.file == b.file && a.intro == b.intro && a.loop == b.loop;
}

template <typename T, typename Same>
bool SameList(const std::vector<T>& a, const std::vector<T>& b, Same same)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i])) return false;
    }
    return true;
}

bool SameSlot(const kuv::SAVE_SLOT& a, const kuv::SAVE_SLOT& b)
{
    if (a.hasHeader != b.hasHeader) return false;
    for (int i = 0; i < kuv::kSaveBlockCount; ++i) {
        if (a.hasBlock[i] != b.hasBlock[i]) return false;
    }
    const auto sameEntry = [](const kuv::SAVE_BACKLOG_ENTRY& x, const kuv::SAVE_BACKLOG_ENTRY& y) {
        return x.text == y.text && x.voice == y.voice;
    };
    const kuv::SAVE_POSITION& p = a.position;
    const kuv::SAVE_POSITION& q = b.position;
    return SameTime(a.time, b.time) && a.thumbnail == b.thumbnail && a.title == b.title && a.comment == b.comment &&
           SameList(a.backlog, b.backlog, sameEntry) && SameTime(a.bodyTime, b.bodyTime) && a.locals == b.locals &&
           SameList(a.images, b.images, SameImage) && a.hasPosition == b.hasPosition &&
           p.frameBlock == q.frameBlock && p.mesWndOpen == q.mesWndOpen && p.steps == q.steps &&
           p.zoomAllowed == q.zoomAllowed && p.label == q.label && p.text == q.text && a.hasChoice == b.hasChoice &&
           a.choiceGraphic == b.choiceGraphic && SameList(a.choiceButtons, b.choiceButtons, SameButton) &&
           SameList(a.sounds, b.sounds, SameSound) && a.choiceActive == b.choiceActive &&
           a.choiceLabels == b.choiceLabels && a.waiting == b.waiting;
}

// Checked here on its own terms, not with the parser's rule: as the engine opens the name (up
// to its first zero byte), nothing absolute, with a drive or with a ".." component.
bool NamesAFileOutside(const std::string& stored)
{
    const std::string name(stored.c_str());
    if (name.empty()) return false;   // no file
    if (name[0] == '/' || name[0] == '\\' || (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')) return true;
    size_t start = 0;
    for (;;) {
        const size_t end = name.find_first_of("/\\", start);
        if (name.substr(start, end == std::string::npos ? std::string::npos : end - start) == "..") return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

uint32_t U32At(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// The script names of a frame-stack block the parser accepted: u32 count, then per frame u32
// length and name, u32 length and label, u32 resume offset.
std::vector<std::string> FrameScripts(const std::string& block)
{
    std::vector<std::string> names;
    if (block.size() < 4) __builtin_trap();
    size_t at = 4;
    for (uint32_t frame = 0, count = U32At(block, 0); frame < count; ++frame) {
        if (block.size() - at < 4) __builtin_trap();
        const uint32_t nameLength = U32At(block, at);
        if (block.size() - at - 4 < nameLength) __builtin_trap();
        names.push_back(block.substr(at + 4, nameLength));
        at += 4 + nameLength;
        if (block.size() - at < 4) __builtin_trap();
        const uint32_t labelLength = U32At(block, at);
        if (block.size() - at - 4 < static_cast<uint64_t>(labelLength) + 4) __builtin_trap();
        at += 4 + labelLength + 4;
    }
    if (at != block.size()) __builtin_trap();
    return names;
}

bool NamesAnyFileOutside(const kuv::SAVE_SLOT& slot)
{
    std::vector<std::string> names;
    if (slot.hasPosition) names = FrameScripts(slot.position.frameBlock);
    for (const kuv::SAVE_IMAGE& image : slot.images) names.push_back(image.fileName);
    names.push_back(slot.choiceGraphic);
    for (const kuv::SAVE_SOUND& sound : slot.sounds) {
        names.insert(names.end(), {sound.file, sound.intro, sound.loop});
    }
    for (const kuv::SAVE_BACKLOG_ENTRY& entry : slot.backlog) names.push_back(entry.voice);
    // The voice the shown text names is played when the slot is loaded.
    const std::string shown(slot.position.text.c_str());
    org::CString voice;
    if (kuv::GetVoiceName(voice, shown.c_str(), static_cast<int>(shown.size()))) names.push_back(org::ToStdString(voice));
    for (const std::string& name : names) {
        if (NamesAFileOutside(name)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kuv::SAVE_SLOT slot;
    if (!kuv::ParseSaveSlotFile(data, size, slot)) return 0;
    if (NamesAnyFileOutside(slot)) __builtin_trap();

    const std::string file = kuv::BuildSaveSlotFile(slot);
    kuv::SAVE_SLOT again;
    if (!kuv::ParseSaveSlotFile(file.data(), file.size(), again)) __builtin_trap();
    if (!SameSlot(slot, again)) __builtin_trap();
    return 0;
}
