// Where each word of an effect's parameter block goes in EFFECT_RECORD.
#include <cstddef>

#include "engine/effect/EffectParams.h"

namespace kuv {

namespace {

// How a word is stored and which setter takes it: the first three go through SetEffectWord, Image
// and Rule each through their own setter. The kind is also the only record of the type behind a
// row's address, since the setters cast by it.
enum class WordKind { Number, Colour, LowByte, Image, Rule };

// One row ties an effect and word to a place in the record. Effects 0 and 1 share the fade member,
// 7 and 8 the rule member, so a word set for one of a pair is also what the other reads.
struct WORD_FIELD {
    int effect;
    int word;
    WordKind kind;
    // Gives the member's address inside the record passed in, so one constant table serves every
    // record.
    void* (*field)(EFFECT_RECORD& r);
};

// A lambda without captures converts to the plain function pointer the row holds. The void pointer
// drops the member's type, so the compiler cannot notice a row whose kind does not fit its member;
// check both when adding one.
#define KUV_FIELD(member) [](EFFECT_RECORD& r) -> void* { return &r.member; }

// clang-format off
const WORD_FIELD kWords[] = {
    {EFFECT_FADEIN, 0, WordKind::Number, KUV_FIELD(fade.time)},
    {EFFECT_FADEIN, 1, WordKind::Image, KUV_FIELD(fade.image)},
    {EFFECT_FADEIN, 2, WordKind::Colour, KUV_FIELD(fade)},
    {EFFECT_FADEOUT, 0, WordKind::Number, KUV_FIELD(fade.time)},
    {EFFECT_FADEOUT, 1, WordKind::Image, KUV_FIELD(fade.image)},
    {EFFECT_FADEOUT, 2, WordKind::Colour, KUV_FIELD(fade)},
    {EFFECT_OVERLAP, 0, WordKind::Number, KUV_FIELD(crossFade.time)},
    {EFFECT_OVERLAP, 1, WordKind::Image, KUV_FIELD(crossFade.from)},
    {EFFECT_OVERLAP, 2, WordKind::Image, KUV_FIELD(crossFade.to)},
    {EFFECT_CUTIN, 0, WordKind::Number, KUV_FIELD(cutin.time)},
    {EFFECT_CUTIN, 1, WordKind::Image, KUV_FIELD(cutin.base)},
    {EFFECT_CUTIN, 2, WordKind::Image, KUV_FIELD(cutin.moving)},
    {EFFECT_CUTIN, 3, WordKind::Number, KUV_FIELD(cutin.x0)},
    {EFFECT_CUTIN, 4, WordKind::Number, KUV_FIELD(cutin.y0)},
    {EFFECT_CUTIN, 5, WordKind::Number, KUV_FIELD(cutin.x1)},
    {EFFECT_CUTIN, 6, WordKind::Number, KUV_FIELD(cutin.y1)},
    {EFFECT_BRAIND, 0, WordKind::Number, KUV_FIELD(blind.stripeTime)},
    {EFFECT_BRAIND, 1, WordKind::Image, KUV_FIELD(blind.from)},
    {EFFECT_BRAIND, 2, WordKind::Image, KUV_FIELD(blind.to)},
    {EFFECT_BRAIND, 3, WordKind::Number, KUV_FIELD(blind.stripeSize)},
    {EFFECT_BRAIND, 4, WordKind::Number, KUV_FIELD(blind.stripeDelay)},
    {EFFECT_BRAIND, 5, WordKind::Number, KUV_FIELD(blind.direction)},
    {EFFECT_VIBRATION, 0, WordKind::Number, KUV_FIELD(vibration.time)},
    {EFFECT_VIBRATION, 1, WordKind::Image, KUV_FIELD(vibration.image)},
    {EFFECT_VIBRATION, 2, WordKind::Number, KUV_FIELD(vibration.count)},
    {EFFECT_VIBRATION, 3, WordKind::Number, KUV_FIELD(vibration.x1)},
    {EFFECT_VIBRATION, 4, WordKind::Number, KUV_FIELD(vibration.x2)},
    {EFFECT_VIBRATION, 5, WordKind::Number, KUV_FIELD(vibration.y1)},
    {EFFECT_VIBRATION, 6, WordKind::Number, KUV_FIELD(vibration.y2)},
    {EFFECT_STRETCH, 0, WordKind::Number, KUV_FIELD(stretch.time)},
    {EFFECT_STRETCH, 1, WordKind::Number, KUV_FIELD(stretch.start.left)},
    {EFFECT_STRETCH, 2, WordKind::Number, KUV_FIELD(stretch.start.top)},
    {EFFECT_STRETCH, 3, WordKind::Number, KUV_FIELD(stretch.start.right)},
    {EFFECT_STRETCH, 4, WordKind::Number, KUV_FIELD(stretch.start.bottom)},
    {EFFECT_STRETCH, 5, WordKind::Number, KUV_FIELD(stretch.end.left)},
    {EFFECT_STRETCH, 6, WordKind::Number, KUV_FIELD(stretch.end.top)},
    {EFFECT_STRETCH, 7, WordKind::Number, KUV_FIELD(stretch.end.right)},
    {EFFECT_STRETCH, 8, WordKind::Number, KUV_FIELD(stretch.end.bottom)},
    {EFFECT_STRETCH, 9, WordKind::Image, KUV_FIELD(stretch.image)},
    {EFFECT_GRAYSCALEWIPE, 0, WordKind::Number, KUV_FIELD(rule.time)},
    {EFFECT_GRAYSCALEWIPE, 1, WordKind::Image, KUV_FIELD(rule.from)},
    {EFFECT_GRAYSCALEWIPE, 2, WordKind::Image, KUV_FIELD(rule.to)},
    {EFFECT_GRAYSCALEWIPE, 3, WordKind::Rule, KUV_FIELD(rule.rule)},
    {EFFECT_GRAYSCALEWIPE, 4, WordKind::Number, KUV_FIELD(rule.reverse)},
    {EFFECT_GRAYSCALEFADE, 0, WordKind::Number, KUV_FIELD(rule.time)},
    {EFFECT_GRAYSCALEFADE, 1, WordKind::Image, KUV_FIELD(rule.from)},
    {EFFECT_GRAYSCALEFADE, 2, WordKind::Image, KUV_FIELD(rule.to)},
    {EFFECT_GRAYSCALEFADE, 3, WordKind::Rule, KUV_FIELD(rule.rule)},
    {EFFECT_GRAYSCALEFADE, 4, WordKind::LowByte, KUV_FIELD(rule.reverse)},
    {EFFECT_GRAYSCALEDELAYFADE, 0, WordKind::Image, KUV_FIELD(delayFade.from)},
    {EFFECT_GRAYSCALEDELAYFADE, 1, WordKind::Image, KUV_FIELD(delayFade.to)},
    {EFFECT_GRAYSCALEDELAYFADE, 2, WordKind::Rule, KUV_FIELD(delayFade.rule)},
    {EFFECT_GRAYSCALEDELAYFADE, 3, WordKind::Number, KUV_FIELD(delayFade.reverse)},
    {EFFECT_GRAYSCALEDELAYFADE, 4, WordKind::Number, KUV_FIELD(delayFade.timePerLevel)},
    {EFFECT_GRAYSCALEDELAYFADE, 5, WordKind::Number, KUV_FIELD(delayFade.fadeTime)},
    {EFFECT_MOSAICIN, 0, WordKind::Number, KUV_FIELD(mosaic.time)},
    {EFFECT_MOSAICIN, 1, WordKind::Image, KUV_FIELD(mosaic.image)},
    {EFFECT_MOSAICOUT, 0, WordKind::Number, KUV_FIELD(mosaic.time)},
    {EFFECT_MOSAICOUT, 1, WordKind::Image, KUV_FIELD(mosaic.image)},
};
// clang-format on

#undef KUV_FIELD

// Searches the table from the top for an exact pair; unknown or negative numbers simply find no
// row and give null. For example, word 0 of effect 9 finds an Image row, while word 0 of effect 8
// finds a Number.
const WORD_FIELD* Find(int effect, int word)
{
    for (const WORD_FIELD& f : kWords) {
        if (f.effect == effect && f.word == word) return &f;
    }
    return nullptr;
}

}  // namespace

// The row's kind decides how the value is converted before it is written. Values are not
// range-checked here, so a negative time or count is stored as given.
bool SetEffectWord(EFFECT_RECORD& record, int effect, int word, int32_t value)
{
    const WORD_FIELD* f = Find(effect, word);
    if (f == nullptr) return false;
    switch (f->kind) {
    case WordKind::Number: *static_cast<int32_t*>(f->field(record)) = value; return true;
    // Only bits 0-7 count: 0x100 is stored as 0 for effect 8, while effect 7 keeps the full 256
    // under the same member.
    case WordKind::LowByte: *static_cast<int32_t*>(f->field(record)) = value & 0xFF; return true;
    case WordKind::Colour: {
        // Red, green and blue are the word's bytes from the low end, as they lie in memory.
        auto* fade = static_cast<FADE_PARAM*>(f->field(record));
        // Unsigned, so the shifts bring in zeros even for a negative value. 0x00FF8040 gives red
        // 64, green 128 and blue 255; the top byte is ignored.
        const auto bits = static_cast<uint32_t>(value);
        fade->r = static_cast<uint8_t>(bits);
        fade->g = static_cast<uint8_t>(bits >> 8);
        fade->b = static_cast<uint8_t>(bits >> 16);
        return true;
    }
    // Image and Rule rows end here with the record untouched, because an integer must not
    // overwrite a pointer.
    default: return false;
    }
}

// Stores the pointer alone, without touching the picture or taking ownership. Null is accepted and
// clears the field.
bool SetEffectImage(EFFECT_RECORD& record, int effect, int word, IGraphic* image)
{
    const WORD_FIELD* f = Find(effect, word);
    // The null test must come first, as the kind is read through the row.
    if (f == nullptr || f->kind != WordKind::Image) return false;
    *static_cast<IGraphic**>(f->field(record)) = image;
    return true;
}

// Copies the pointer and the size, not the rule's bytes, so the caller must keep those bytes alive
// for as long as the record is used.
bool SetEffectRule(EFFECT_RECORD& record, int effect, int word, const EFFECT_RULE& rule)
{
    const WORD_FIELD* f = Find(effect, word);
    if (f == nullptr || f->kind != WordKind::Rule) return false;
    *static_cast<EFFECT_RULE*>(f->field(record)) = rule;
    return true;
}

}  // namespace kuv
