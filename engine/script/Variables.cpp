/*
 * Keeps the script's 16-bit variables, event-flag bits and per-label read progress in memory, and
 * turns each into a little-endian block and back. Writers first grow the array to cover an index,
 * while reads outside it give zero. The variable and flag loaders check the stored length against
 * both the data and the limit before they touch an array, and the read table is parsed into a
 * separate list first. Read tracking depends on call order: SetLabel chooses the record, CountStep
 * advances through its lines, and IsRead compares the two.
 */
#include "engine/script/Variables.h"

#include <climits>
#include <cstring>

#include "engine/ErrLog.h"

namespace kuv {

namespace {

// Bounds-checked little-endian reader over a block; every read fails once it would pass the end.
class CByteReader {
public:
    CByteReader(const uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}

    // m_offset never passes m_size, so this subtraction cannot wrap.
    uint32_t Remaining() const { return m_size - m_offset; }
    uint32_t Offset() const { return m_offset; }

    bool ReadU8(uint8_t& value)
    {
        if (Remaining() < 1) return false;
        value = m_data[m_offset++];
        return true;
    }
    bool ReadU32(uint32_t& value)
    {
        if (Remaining() < 4) return false;
        const uint8_t* p = m_data + m_offset;
        value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        m_offset += 4;
        return true;
    }
    // Points at the next length bytes and steps over them.
    bool Take(uint32_t length, const uint8_t*& bytes)
    {
        // Comparing with what remains, rather than adding length to the offset, keeps a stored
        // length such as 0xFFFFFFFF from wrapping past the check. The returned pointer refers into
        // the caller's data, which must outlive its use.
        if (Remaining() < length) return false;
        bytes = m_data + m_offset;
        m_offset += length;
        return true;
    }

private:
    const uint8_t* m_data;
    uint32_t m_size;
    uint32_t m_offset = 0;
};

bool WriteBytes(org::IArchive* file, const void* bytes, uint32_t length)
{
    // An empty write succeeds without calling Write, so the buffer may be null when length is 0.
    return length == 0 || file->Write(bytes, length) == length;
}

bool WriteU8(org::IArchive* file, uint8_t value)
{
    return WriteBytes(file, &value, 1);
}

bool WriteU32(org::IArchive* file, uint32_t value)
{
    // Splitting the value by shifts fixes the byte order whatever the machine: 0x01020304 is
    // written as 04 03 02 01.
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                              uint8_t(value >> 24)};
    return WriteBytes(file, bytes, 4);
}

bool WriteText(org::IArchive* file, const org::CString& text)
{
    const uint32_t length = text.GetLength();
    return WriteU32(file, length) && WriteBytes(file, text.GetBuffer(), length);
}

// Exact byte comparison; a null string and an empty one are the same text.
bool SameBytes(const org::CString& text, const char* bytes, uint32_t length)
{
    // The length is compared first, and memcmp is skipped for length 0 because a null string has
    // no buffer to pass.
    return text.GetLength() == length &&
           (length == 0 || std::memcmp(text.GetBuffer(), bytes, length) == 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Variables

int32_t VariableArraySize(int32_t index)
{
    if (index < 0 || index >= kMaxVariables) return 0;
    // Index 6 gives 8 entries, but index 7 already gives 16, since (7 + 1) / 8 is 1. The last
    // index of each group of eight therefore brings in the next group.
    const int32_t size = ((index + 1) / 8) * 8 + 8;   // index < 32768: no overflow
    return size < kMaxVariables ? size : kMaxVariables;
}

int32_t CSptVariables::Get(const Values& values, int32_t index)
{
    if (index < 0 || index >= values.GetCount()) return 0;
    return values[index];
}

bool CSptVariables::Find(const Values& values, int32_t index, int32_t& value)
{
    const bool exists = index >= 0 && index < values.GetCount();
    value = exists ? values[index] : 0;
    return exists;
}

bool CSptVariables::GrowFor(Values& values, int32_t index, const char* method)
{
    const int32_t size = VariableArraySize(index);
    // A valid index needs at least one entry, so 0 can only mean that the index was refused.
    if (size == 0) {
        WriteErrLog("CSptVariables::%s(){ index %d out of range }\n", method, index);
        return false;
    }
    if (index < values.GetCount()) return true;
    // CArray keeps the old entries and zero-fills the new ones; it never shrinks.
    if (!values.SetSize(size, 0)) {
        WriteErrLog("CSptVariables::%s(){ SetSize(%d) == false }\n", method, size);
        return false;
    }
    // Get, Find and SaveBlock go by the count, so the spare entries become real variables: setting
    // variable 7 in an empty array gives a count of 16 and later a block of 32 value bytes.
    values.SetCount(size);
    return true;
}

bool CSptVariables::Set(Values& values, int32_t index, int32_t value, const char* method)
{
    if (!GrowFor(values, index, method)) return false;
    // Variables are 16 bits wide: keep the low 16 bits (two's complement).
    values[index] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value)));
    return true;
}

bool CSptVariables::SaveBlock(const Values& values, org::IArchive* file)
{
    if (file == nullptr) return false;
    const int32_t count = values.GetCount();
    if (!WriteU32(file, static_cast<uint32_t>(count) * 2)) return false;
    for (int32_t i = 0; i < count; ++i) {
        // Going through the unsigned type keeps the bit pattern of negative values: -2 becomes
        // 0xFFFE and is stored as FE FF.
        const uint16_t bits = static_cast<uint16_t>(values[i]);
        const uint8_t bytes[2] = {uint8_t(bits), uint8_t(bits >> 8)};
        if (!WriteBytes(file, bytes, 2)) return false;
    }
    return true;
}

bool CSptVariables::LoadBlock(Values& values, const void* data, uint32_t size, uint32_t* used,
                              const char* method)
{
    if (data == nullptr) {
        WriteErrLog("CSptVariables::%s(){ data == NULL }\n", method);
        return false;
    }
    CByteReader reader(static_cast<const uint8_t*>(data), size);
    uint32_t length = 0;
    const uint8_t* bytes = nullptr;
    // The order matters: Take uses the length that ReadU32 has just filled in, and is not reached
    // if that read fails.
    if (!reader.ReadU32(length) || !reader.Take(length, bytes)) {
        WriteErrLog("CSptVariables::%s(){ block length %u past %u bytes }\n", method, length, size);
        return false;
    }
    const uint32_t count = length / 2;   // an odd final byte is skipped
    // Checked while still unsigned, so the casts to int32_t below cannot turn a huge count
    // negative.
    if (count > static_cast<uint32_t>(kMaxVariables)) {
        WriteErrLog("CSptVariables::%s(){ %u values > %d }\n", method, count, kMaxVariables);
        return false;
    }
    // Growing once for the last index covers the whole loop. 16 values loaded into an empty array
    // ask for index 15 and leave a count of 24. An empty block is skipped because index -1 would
    // be refused as out of range.
    if (count > 0 && !GrowFor(values, static_cast<int32_t>(count) - 1, method)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        values[static_cast<int32_t>(i)] =
            static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
    }
    // The offset includes the length field and an odd final byte: a length of 5 loads two values
    // and reports 9 bytes used.
    if (used != nullptr) *used = reader.Offset();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Event flags

bool CEventFlags::GrowTo(int32_t count)
{
    // A smaller request leaves the array alone, so flags already set are never cut off.
    if (count <= m_bytes.GetCount()) return true;
    if (!m_bytes.SetSize(count, 0)) {
        WriteErrLog("CEventFlags::GrowTo(){ SetSize(%d) == false }\n", count);
        return false;
    }
    m_bytes.SetCount(count);
    return true;
}

bool CEventFlags::SetEventFlag(int32_t index, int32_t bit)
{
    if (index < 0 || index >= kMaxEventBytes) {
        WriteErrLog("CEventFlags::SetEventFlag(){ index %d out of range }\n", index);
        return false;
    }
    if (bit < 0 || bit > 7) {
        WriteErrLog("CEventFlags::SetEventFlag(){ bit %d out of range }\n", bit);
        return false;
    }
    if (index >= m_bytes.GetCount()) {
        // One spare byte is added past index: byte 0 in an empty array gives a count of 2, while
        // byte 32767 is held to 32768 by the cap.
        const int32_t count = index + 2 < kMaxEventBytes ? index + 2 : kMaxEventBytes;
        if (!GrowTo(count)) return false;
    }
    m_bytes[index] = static_cast<uint8_t>(m_bytes[index] | (1u << bit));
    return true;
}

bool CEventFlags::IsEventFlag(int32_t index, int32_t bit) const
{
    if (bit < 0 || bit > 7) return false;
    // The shift binds tighter than the mask: byte 5 with bit 2 gives 5 >> 2 & 1, which is 1. A
    // byte outside the array reads as 0, so its flags are simply unset.
    return (GetByte(index) >> bit & 1) != 0;
}

uint8_t CEventFlags::GetByte(int32_t index) const
{
    if (index < 0 || index >= m_bytes.GetCount()) return 0;
    return m_bytes[index];
}

bool CEventFlags::SaveBlock(org::IArchive* file) const
{
    if (file == nullptr) return false;
    const int32_t count = m_bytes.GetCount();
    return WriteU32(file, static_cast<uint32_t>(count)) &&
           WriteBytes(file, m_bytes.GetData(), static_cast<uint32_t>(count));
}

bool CEventFlags::LoadBlock(const void* data, uint32_t size, uint32_t* used)
{
    if (data == nullptr) {
        WriteErrLog("CEventFlags::LoadBlock(){ data == NULL }\n");
        return false;
    }
    CByteReader reader(static_cast<const uint8_t*>(data), size);
    uint32_t count = 0;
    const uint8_t* bytes = nullptr;
    if (!reader.ReadU32(count) || !reader.Take(count, bytes)) {
        WriteErrLog("CEventFlags::LoadBlock(){ count %u past %u bytes }\n", count, size);
        return false;
    }
    if (count > static_cast<uint32_t>(kMaxEventBytes)) {
        WriteErrLog("CEventFlags::LoadBlock(){ count %u > %d }\n", count, kMaxEventBytes);
        return false;
    }
    if (count > 0) {
        // Byte by byte the array would grow to i + 2 whenever i reaches its count; the last
        // byte decides the final size.
        const int32_t last = static_cast<int32_t>(count) - 1;
        if (last >= m_bytes.GetCount()) {
            const int32_t grown = last + 2 < kMaxEventBytes ? last + 2 : kMaxEventBytes;
            if (!GrowTo(grown)) return false;
        }
        // Only the first count bytes are replaced; flag bytes after them keep their values.
        std::memcpy(m_bytes.GetData(), bytes, count);
    }
    if (used != nullptr) *used = reader.Offset();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Read tracking

void CReadTracker::CountStep()
{
    if (m_current != nullptr && m_current->maximum < m_step) m_current->maximum = m_step;
    // The counter stops at INT_MAX because signed overflow is undefined.
    if (m_step < INT_MAX) ++m_step;
}

bool CReadTracker::SetLabel(const char* scriptName, const char* label)
{
    // This must come before the reset below, as it is what credits the last line before the label
    // change: at step 3 the maximum becomes 3, where CountStep alone had reached 2.
    if (m_current != nullptr && m_current->maximum < m_step) m_current->maximum = m_step;
    m_step = 0;
    // FindReadLabel always returns a record, so m_current is not null from the first SetLabel
    // onwards.
    m_current = FindReadLabel(scriptName, label);
    return true;
}

bool CReadTracker::IsRead() const
{
    return m_current != nullptr && m_current->maximum >= m_step;
}

READ_LABEL* CReadTracker::FindReadLabel(const char* scriptName, const char* label)
{
    const char* name = scriptName != nullptr ? scriptName : "";
    const uint32_t nameLength = static_cast<uint32_t>(std::strlen(name));
    READ_SCRIPT* script = nullptr;
    // The first match wins. Records that LoadReadTable appends behind an existing script of the
    // same name are not reached here, so a saved table has to be loaded before labels are set for
    // its progress to count.
    for (READ_SCRIPT& each : m_scripts) {
        if (SameBytes(each.name, name, nameLength)) {
            script = &each;
            break;
        }
    }
    if (script == nullptr) {
        m_scripts.emplace_back();
        script = &m_scripts.back();
        script->name.Set(name, nameLength);
    }
    if (label == nullptr) {
        // The new record is indexed under the empty text, so a later lookup with the label ""
        // finds this same record.
        if (script->labels.empty()) script->Append(READ_LABEL{});
        return &script->labels.front();
    }
    const uint32_t labelLength = static_cast<uint32_t>(std::strlen(label));
    if (READ_LABEL* found = script->Find(label, labelLength)) return found;
    READ_LABEL record;
    record.label.Set(label, labelLength);
    return &script->Append(std::move(record));
}

READ_LABEL* READ_SCRIPT::Find(const char* label, uint32_t length)
{
    const auto found = m_first.find(std::string(label, length));
    return found != m_first.end() ? found->second : nullptr;
}

READ_LABEL& READ_SCRIPT::Append(READ_LABEL record)
{
    // The record is stored first and the address of the stored copy is indexed. List nodes do not
    // move, so that pointer, like the tracker's current record, survives later appends. A copied
    // READ_SCRIPT would still point at the labels of the one it was copied from.
    labels.push_back(std::move(record));
    READ_LABEL& added = labels.back();
    const org::CString& text = added.label;
    // emplace leaves an existing key alone, which keeps the index on the first record of a
    // repeated label. The null test is needed because a std::string must not be built from a null
    // pointer.
    m_first.emplace(text.IsNull() ? std::string() : std::string(text.GetBuffer(), text.GetLength()), &added);
    return added;
}

bool CReadTracker::SaveReadTable(org::IArchive* file) const
{
    if (file == nullptr) return false;
    if (m_scripts.empty()) return true;
    for (const READ_SCRIPT& script : m_scripts) {
        if (!WriteU8(file, 1) || !WriteText(file, script.name)) return false;
        for (const READ_LABEL& record : script.labels) {
            if (!WriteU8(file, 2) || !WriteText(file, record.label) ||
                !WriteU32(file, static_cast<uint32_t>(record.maximum))) {
                return false;
            }
        }
    }
    return WriteU8(file, 255);
}

bool CReadTracker::LoadReadTable(const void* data, int32_t size)
{
    // Negative sizes must be refused before the cast below, which would turn -1 into 4294967295
    // available bytes.
    if (data == nullptr || size <= 0) return false;
    CByteReader reader(static_cast<const uint8_t*>(data), static_cast<uint32_t>(size));
    // Parse into a list of our own first, so that a broken table changes nothing.
    std::list<READ_SCRIPT> parsed;
    for (;;) {
        // Taken before the item byte is read, so the log messages give the position where the item
        // starts.
        const uint32_t at = reader.Offset();
        uint8_t item = 0;
        if (!reader.ReadU8(item)) {
            WriteErrLog("CReadTracker::LoadReadTable(){ no end item }\n");
            return false;
        }
        if (item == 255) break;
        if (item != 1 && item != 2) {
            WriteErrLog("CReadTracker::LoadReadTable(){ item %u at %u }\n", item, at);
            return false;
        }
        // The test looks at the parsed list, not m_scripts: a table must open with its own script
        // even when scripts already exist.
        if (item == 2 && parsed.empty()) {
            WriteErrLog("CReadTracker::LoadReadTable(){ label before script at %u }\n", at);
            return false;
        }
        uint32_t length = 0;
        const uint8_t* text = nullptr;
        uint32_t maximum = 0;
        // Only label items carry a maximum, so a script named "ab" takes 7 bytes and a label "ab"
        // takes 11.
        if (!reader.ReadU32(length) || !reader.Take(length, text) ||
            (item == 2 && !reader.ReadU32(maximum))) {
            WriteErrLog("CReadTracker::LoadReadTable(){ item at %u past %d bytes }\n", at, size);
            return false;
        }
        if (item == 1) {
            parsed.emplace_back();
            parsed.back().name.Set(text, length);
        } else {
            READ_LABEL record;
            record.label.Set(text, length);
            record.maximum = static_cast<int>(maximum);   // stored as written, bit for bit
            // A label belongs to the script item most recently read. Going through Append also
            // fills that script's index, which pushing straight onto labels would not.
            parsed.back().Append(std::move(record));
        }
    }
    // Records are appended, never merged; pointers into m_scripts (the current record) stay valid.
    m_scripts.splice(m_scripts.end(), parsed);
    return true;
}

}  // namespace kuv
