/*
 * Moves the persistent engine state between the live objects and one byte stream, with the writer
 * and reader handling the fields in the same fixed order. The writer goes straight from the
 * objects to the archive, each step running only if the one before succeeded. The reader walks a
 * bounds-checked cursor over bytes already in memory and hands each field to its owner as soon as
 * it is decoded. Character records are packed here by a matched pair of helpers, while variables,
 * read table and event flags encode themselves.
 */
#include "engine/save/SystemSave.h"

#include <algorithm>
#include <cstring>

#include "engine/ErrLog.h"
#include "engine/data/CharaCtrl.h"
#include "engine/script/Variables.h"

namespace kuv {

namespace {

// Five leading bytes and three options of eight bytes: 5 + 3 x 8 = 29. EncodeChara and DecodeChara
// rely on the same sum, so kOptionCount must not grow past three without a new layout.
constexpr uint32_t kCharaRecordBytes = 29;

bool Complete(const SYSTEM_SAVE_PARTS& parts)
{
    return parts.variant != nullptr && parts.charas != nullptr && parts.variables != nullptr &&
           parts.readTracker != nullptr && parts.eventFlags != nullptr;
}

// Shifts fix the byte order whatever the host's: 0x01020304 is stored as 04 03 02 01.
void PutU32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetU32(const uint8_t* in)
{
    // Each byte is widened before its shift; a plain in[3] << 24 would be done in signed int and
    // overflow from 0x80 up.
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

bool WriteU32(org::IArchive& out, uint32_t value)
{
    uint8_t bytes[4];
    PutU32(bytes, value);
    return out.Write(bytes, 4) == 4;
}

void EncodeChara(const tag_CHARA_INFO& info, uint8_t* record)
{
    // Byte 3 and the last two bytes of each option are never assigned below, so clearing first
    // keeps stack leftovers out of the file.
    std::memset(record, 0, kCharaRecordBytes);
    record[0] = info.color.red;
    record[1] = info.color.green;
    record[2] = info.color.blue;
    record[4] = info.voiceOff;
    for (int i = 0; i < tag_CHARA_INFO::kOptionCount; ++i) {
        // Options start at bytes 5, 13 and 21; the last one ends at 29, the record's size.
        uint8_t* option = record + 5 + 8 * i;
        PutU32(option, static_cast<uint32_t>(info.option[i].value));
        option[4] = info.option[i].flagA ? 1 : 0;
        option[5] = info.option[i].flagB ? 1 : 0;
    }
}

void DecodeChara(const uint8_t* record, tag_CHARA_INFO& info)
{
    info.color.Set(record[0], record[1], record[2]);
    info.voiceOff = record[4];
    for (int i = 0; i < tag_CHARA_INFO::kOptionCount; ++i) {
        const uint8_t* option = record + 5 + 8 * i;
        info.option[i].value = static_cast<int32_t>(GetU32(option));
        info.option[i].flagA = option[4] != 0;
        info.option[i].flagB = option[5] != 0;
    }
}

// A cursor over the file's bytes that refuses every read past the end.
class Reader {
public:
    Reader(const void* data, uint32_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}
    // Compares with what is left instead of adding to the offset, which could wrap: at offset 8 of
    // 10, a count of 0xFFFFFFFF would sum to 7 and pass.
    bool Has(uint32_t count) const { return count <= m_size - m_offset; }
    bool U32(uint32_t& value)
    {
        if (!Has(4)) return false;
        value = GetU32(m_data + m_offset);
        m_offset += 4;
        return true;
    }
    const uint8_t* Take(uint32_t count)
    {
        if (!Has(count)) return nullptr;
        const uint8_t* at = m_data + m_offset;
        m_offset += count;
        return at;
    }
    const uint8_t* Here() const { return m_data + m_offset; }
    uint32_t Left() const { return m_size - m_offset; }
    // Moves without a check, so count must not exceed Left().
    void Skip(uint32_t count) { m_offset += count; }

private:
    const uint8_t* m_data;
    uint32_t m_size;
    uint32_t m_offset = 0;
};

}  // namespace

bool WriteSystemSave(org::IArchive& out, const SYSTEM_SAVE_PARTS& parts)
{
    if (!Complete(parts)) return false;
    bool ok = WriteU32(out, kVariantBytes) && out.Write(parts.variant, kVariantBytes) == kVariantBytes;
    const uint8_t version = kSystemSaveVersion;
    const int32_t count = parts.charas->GetCharaCount();
    ok = ok && out.Write(&version, 1) == 1 && WriteU32(out, static_cast<uint32_t>(count));
    for (int32_t i = 0; ok && i < count; ++i) {
        uint8_t record[kCharaRecordBytes];
        EncodeChara(*parts.charas->GetCharaInfo(i), record);
        ok = out.Write(record, kCharaRecordBytes) == kCharaRecordBytes;
    }
    ok = ok && parts.variables->SaveGlobals(&out);

    // The read table's length goes in front of it once it is known.
    const uint32_t lengthAt = out.GetPosition();
    // The zero only reserves the four length bytes.
    ok = ok && WriteU32(out, 0) && parts.readTracker->SaveReadTable(&out);
    const uint32_t end = out.GetPosition();
    // With the length field at 100 and the table ending at 164, the length is 164 - 100 - 4 = 60.
    // Seeking back to the end matters: the event flags would otherwise overwrite the table.
    ok = ok && out.Seek(static_cast<int32_t>(lengthAt), org::kSeekBegin) == lengthAt &&
         WriteU32(out, end - lengthAt - 4) && out.Seek(static_cast<int32_t>(end), org::kSeekBegin) == end;

    return ok && parts.eventFlags->SaveBlock(&out);
}

bool ReadSystemSave(const void* data, uint32_t size, const SYSTEM_SAVE_PARTS& parts)
{
    if (data == nullptr || !Complete(parts)) return false;
    Reader in(data, size);

    uint32_t variantLength = 0;
    if (!in.U32(variantLength)) return false;
    const uint8_t* variant = in.Take(variantLength);
    if (variant == nullptr) return false;
    // A shorter block, say 6 bytes, leaves the last four variant bytes as they were. Take has
    // already passed the full stored length, so the next field lines up either way.
    std::memcpy(parts.variant, variant, std::min<uint32_t>(variantLength, kVariantBytes));

    const uint8_t* version = in.Take(1);
    if (version == nullptr || *version != kSystemSaveVersion) return false;
    uint32_t count = 0;
    if (!in.U32(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = in.Take(kCharaRecordBytes);
        if (record == nullptr) return false;
        if (tag_CHARA_INFO* info = parts.charas->GetCharaInfo(static_cast<int32_t>(i))) DecodeChara(record, *info);
    }

    // No length precedes the globals, so their parser reports how far the cursor must move.
    uint32_t used = 0;
    if (!parts.variables->LoadGlobals(in.Here(), in.Left(), &used)) return false;
    in.Skip(used);

    // A length of zero is accepted and leaves the read tracker untouched.
    uint32_t tableLength = 0;
    if (!in.U32(tableLength)) return false;
    const uint8_t* table = in.Take(tableLength);
    if (table == nullptr) return false;
    // A damaged read table makes the whole file unreadable, so it is never written over with
    // an empty one: the player's read history would be gone.
    if (tableLength != 0 && !parts.readTracker->LoadReadTable(table, static_cast<int32_t>(tableLength))) {
        WriteErrLog("ReadSystemSave(){ LoadReadTable() == false }\n");
        return false;
    }

    return parts.eventFlags->LoadBlock(in.Here(), in.Left(), &used);
}

}  // namespace kuv
