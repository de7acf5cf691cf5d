#include "engine/save/SystemSave.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/CharaCtrl.h"
#include "engine/data/ProFile.h"
#include "engine/script/Variables.h"

namespace {

constexpr int kOptions = kuv::tag_CHARA_INFO::kOptionCount;

// The five parts of a system save, with two characters.
struct Parts {
    Parts()
    {
        const std::string text = "[CHARA_01]\r\nTEXT_COLOR = 1, 2, 3\r\n[CHARA_02]\r\nOPTION = 5\r\n";
        kuv::CProFile profile;
        EXPECT_TRUE(profile.SetText(text.data(), static_cast<uint32_t>(text.size())));
        EXPECT_TRUE(charas.LoadFrom(profile));
    }
    kuv::SYSTEM_SAVE_PARTS Get() { return {variant, &charas, &variables, &readTracker, &eventFlags}; }

    uint8_t variant[kuv::kVariantBytes] = {};
    kuv::CCharaCtrl charas;
    kuv::CSptVariables variables;
    kuv::CReadTracker readTracker;
    kuv::CEventFlags eventFlags;
};

std::string Write(Parts& parts)
{
    org::CArchiveMemory out;
    EXPECT_TRUE(kuv::WriteSystemSave(out, parts.Get()));
    return out.GetBytes();
}

TEST(SystemSaveTest, RoundTripKeepsEveryPart)
{
    Parts saved;
    saved.variant[0] = 1;
    saved.variant[9] = 7;
    saved.charas.GetCharaInfo(0)->voiceOff = 1;
    saved.charas.GetCharaInfo(1)->color.Set(9, 8, 7);
    ASSERT_TRUE(saved.variables.SetGlobal(5, -3));
    saved.readTracker.SetLabel("main", "a");
    saved.readTracker.CountStep();
    saved.readTracker.CountStep();
    saved.readTracker.SetLabel("main", "b");
    ASSERT_TRUE(saved.eventFlags.SetEventFlag(2, 6));
    const std::string bytes = Write(saved);
    // Fixed head: variant length 10, the variant bytes, version 2, two 29-byte characters.
    ASSERT_GE(bytes.size(), 4u + 10 + 1 + 4 + 58);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x0a\0\0\0", 4));
    EXPECT_EQ(bytes[14], '\x02');
    EXPECT_EQ(bytes.substr(19, 5), std::string("\x01\x02\x03\0\x01", 5));

    Parts loaded;
    ASSERT_TRUE(kuv::ReadSystemSave(bytes.data(), static_cast<uint32_t>(bytes.size()), loaded.Get()));
    EXPECT_EQ(loaded.variant[0], 1);
    EXPECT_EQ(loaded.variant[9], 7);
    EXPECT_EQ(loaded.charas.GetCharaInfo(0)->voiceOff, 1);
    EXPECT_EQ(loaded.charas.GetCharaInfo(1)->color.red, 9);
    EXPECT_EQ(loaded.charas.GetCharaInfo(1)->option[0].value, 1);
    EXPECT_EQ(loaded.variables.GetGlobal(5), -3);
    EXPECT_EQ(loaded.readTracker.FindReadLabel("main", "a")->maximum, 2);
    EXPECT_EQ(loaded.eventFlags.GetByte(2), 0x40);
}

// Each option keeps its own two flags: A in the byte after the value, B in the one after that.
TEST(SystemSaveTest, OptionFlagsKeepTheirOwnBytes)
{
    struct Case {
        int32_t value;
        bool flagA;
        bool flagB;
    };
    const Case cases[kOptions] = {{7, true, false}, {-2, false, true}, {0, true, true}};
    Parts saved;
    for (int i = 0; i < kOptions; ++i) {
        kuv::tag_CHARA_OPTION& option = saved.charas.GetCharaInfo(0)->option[i];
        option.value = cases[i].value;
        option.flagA = cases[i].flagA;
        option.flagB = cases[i].flagB;
    }
    const std::string bytes = Write(saved);
    // The first character's record starts at 19 (4 + 10 variant bytes + version + count); its
    // options at 24, 32 and 40, eight bytes each.
    ASSERT_GE(bytes.size(), 48u);
    EXPECT_EQ(bytes.substr(24, 6), std::string("\x07\0\0\0\x01\0", 6));
    EXPECT_EQ(bytes.substr(32, 6), std::string("\xfe\xff\xff\xff\0\x01", 6));
    EXPECT_EQ(bytes.substr(40, 6), std::string("\0\0\0\0\x01\x01", 6));

    Parts loaded;
    ASSERT_TRUE(kuv::ReadSystemSave(bytes.data(), static_cast<uint32_t>(bytes.size()), loaded.Get()));
    for (int i = 0; i < kOptions; ++i) {
        const kuv::tag_CHARA_OPTION& option = loaded.charas.GetCharaInfo(0)->option[i];
        EXPECT_EQ(option.value, cases[i].value) << i;
        EXPECT_EQ(option.flagA, cases[i].flagA) << i;
        EXPECT_EQ(option.flagB, cases[i].flagB) << i;
    }
}

// Every cut-off point fails without reading past the data; what came before stays applied.
TEST(SystemSaveTest, TruncatedAndForeignFilesFailSafely)
{
    Parts saved;
    saved.variant[3] = 4;
    ASSERT_TRUE(saved.variables.SetGlobal(1, 11));
    ASSERT_TRUE(saved.eventFlags.SetEventFlag(0, 0));
    const std::string bytes = Write(saved);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        Parts loaded;
        EXPECT_FALSE(kuv::ReadSystemSave(bytes.data(), static_cast<uint32_t>(cut), loaded.Get())) << cut;
        if (cut >= 14) {
            EXPECT_EQ(loaded.variant[3], 4) << cut;
        }
    }
    std::string otherVersion = bytes;
    otherVersion[14] = 3;
    Parts loaded;
    EXPECT_FALSE(kuv::ReadSystemSave(otherVersion.data(), static_cast<uint32_t>(otherVersion.size()), loaded.Get()));
    EXPECT_EQ(loaded.variables.GetGlobal(1), 0);
    const std::string hugeVariant("\xff\xff\xff\xff", 4);
    EXPECT_FALSE(kuv::ReadSystemSave(hugeVariant.data(), 4, loaded.Get()));
}

// A read table that cannot be parsed fails the whole file: a save written after it would hold
// an empty table, and the player's read history would be gone.
TEST(SystemSaveTest, ADamagedReadTableFailsTheWholeFile)
{
    Parts saved;
    saved.readTracker.SetLabel("main", "a");
    saved.readTracker.CountStep();
    std::string bytes = Write(saved);
    const size_t name = bytes.find("main");
    ASSERT_NE(name, std::string::npos);
    const size_t end = bytes.find('\xff', name);   // the table's end marker
    ASSERT_NE(end, std::string::npos);
    bytes[end] = '\xfe';
    Parts loaded;
    EXPECT_FALSE(kuv::ReadSystemSave(bytes.data(), static_cast<uint32_t>(bytes.size()), loaded.Get()));
}

}  // namespace
