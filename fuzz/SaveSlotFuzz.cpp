// A save slot file comes from the player's disk and may be damaged, cut short or foreign: any
// bytes must be refused or parsed without a read outside them, and whatever parses must build
// back into a file that parses to the same record.
#include <cstddef>
#include <cstdint>
#include <string>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kuv::SAVE_SLOT slot;
    if (!kuv::ParseSaveSlotFile(data, size, slot)) return 0;

    const std::string file = kuv::BuildSaveSlotFile(slot);
    kuv::SAVE_SLOT again;
    if (!kuv::ParseSaveSlotFile(file.data(), file.size(), again)) __builtin_trap();
    if (!SameSlot(slot, again)) __builtin_trap();
    return 0;
}
