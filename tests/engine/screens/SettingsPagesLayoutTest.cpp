// What the sheet's window relies on for the window, text and font pages: ids it can name widgets
// by, controls on a page of about 420 x 360, and states only for controls that exist.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/screens/FontChgPg.h"
#include "engine/screens/TextPg.h"
#include "engine/screens/WndPg.h"
#include "tests/engine/screens/PageGlyphSource.h"
#include "tests/engine/screens/TestPageHost.h"

namespace {

// A fixed list of one face, so the font page is laid out the same whatever fonts the machine has.
class OneFaceList : public plat::IFontList {
public:
    std::vector<plat::FontFaceInfo> Faces() override { return {{"ＭＳ ゴシック", true}}; }
};

TEST(SettingsPagesLayout, IdsAreUniqueControlsFitAndEveryStateNamesADeclaredControl)
{
    testsupport::PageGlyphSource glyphs;
    OneFaceList fonts;
    kuv::TEXTPG_DATA text;
    text.chara[0].name = "その他のキャラ";
    struct Page {
        std::string caption;
        // A factory rather than a finished page: each page is made inside the loop and is gone
        // before the next is built. The lambdas hold references to text and fonts, which therefore
        // have to outlive the loop.
        std::function<std::unique_ptr<plat::IPropPage>()> make;
    } pages[] = {
        {"ウィンドウ", [] { return std::make_unique<kuv::CWndPg>(kuv::WNDPG_DATA{}); }},
        {"テキスト", [&text] { return std::make_unique<kuv::CTextPg>(text); }},
        {"フォント", [&fonts] { return std::make_unique<kuv::CFontChgPg>(kuv::FONTPG_DATA{}, fonts); }},
    };
    for (const Page& p : pages) {
        std::unique_ptr<plat::IPropPage> page = p.make();
        EXPECT_EQ(p.caption, page->Caption());
        std::set<int> ids;
        for (const plat::PageCtlDef& def : page->Controls()) {
            // insert().second is false when the id is already in the set, which is how a repeated
            // id shows.
            EXPECT_TRUE(ids.insert(def.id).second) << p.caption << ": id " << def.id << " twice";
            EXPECT_GE(def.rect.x, 0) << p.caption << " " << def.id;
            EXPECT_GE(def.rect.y, 0) << p.caption << " " << def.id;
            EXPECT_GT(def.rect.w, 0) << p.caption << " " << def.id;
            EXPECT_GT(def.rect.h, 0) << p.caption << " " << def.id;
            // The far edge may touch the limit: x 300 with width 120 ends at 420 and passes, width
            // 121 fails.
            EXPECT_LE(def.rect.x + def.rect.w, 420) << p.caption << " " << def.id;
            EXPECT_LE(def.rect.y + def.rect.h, 360) << p.caption << " " << def.id;
        }
        testsupport::TestPageHost host;
        page->OnInitDialog(host);
        std::set<int> reported;
        for (const plat::PageCtlState& state : page->State()) {
            // Checked in one direction: a state needs a declared control, but a declared control
            // without a state passes.
            EXPECT_EQ(1u, ids.count(state.id)) << p.caption << ": state for undeclared " << state.id;
            EXPECT_TRUE(reported.insert(state.id).second) << p.caption << ": state " << state.id << " twice";
        }
        // The host is declared after the page and so dies first; closing here happens while it
        // still exists.
        page->OnDestroy();
    }
}

}  // namespace
