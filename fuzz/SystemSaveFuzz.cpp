// "sys.sav" comes from the player's disk and may be damaged or from another version: any bytes
// must be refused or applied without a read outside them, and whatever was applied must write
// back as a file that reads again with the same values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/data/CharaCtrl.h"
#include "engine/data/ProFile.h"
#include "engine/save/SystemSave.h"
#include "engine/script/Variables.h"
#include "foundation/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string table = "[CHARA_01]\r\nNAME = a\r\n[CHARA_02]\r\nNAME = b\r\n";
    kuv::CCharaCtrl charas;
    kuv::CProFile profile;
    if (profile.SetText(table.data(), static_cast<uint32_t>(table.size()))) charas.LoadFrom(profile);
    uint8_t variant[kuv::kVariantBytes] = {};
    kuv::CSptVariables variables;
    kuv::CReadTracker readTracker;
    kuv::CEventFlags eventFlags;
    const kuv::SYSTEM_SAVE_PARTS parts{variant, &charas, &variables, &readTracker, &eventFlags};
    if (size > UINT32_MAX) return 0;
    if (!kuv::ReadSystemSave(data, static_cast<uint32_t>(size), parts)) return 0;

    org::CArchiveMemory out;
    if (!kuv::WriteSystemSave(out, parts)) __builtin_trap();
    const std::string& bytes = out.GetBytes();
    kuv::CSptVariables variables2;
    kuv::CReadTracker readTracker2;
    kuv::CEventFlags eventFlags2;
    const kuv::SYSTEM_SAVE_PARTS again{variant, &charas, &variables2, &readTracker2, &eventFlags2};
    if (!kuv::ReadSystemSave(bytes.data(), static_cast<uint32_t>(bytes.size()), again)) __builtin_trap();
    // The values come back (the arrays may come back longer: loading grows them by its rule).
    for (int32_t i = 0; i < variables.GetGlobalCount(); ++i) {
        if (variables2.GetGlobal(i) != variables.GetGlobal(i)) __builtin_trap();
    }
    for (int32_t i = 0; i < eventFlags.GetCount(); ++i) {
        if (eventFlags2.GetByte(i) != eventFlags.GetByte(i)) __builtin_trap();
    }
    return 0;
}
