// The settings sheet of the sample game on the program's Qt window (offscreen): opened from the
// menu, the title's button and the message window's button, played through its widgets; OK
// reaches config.inf and leaves the title as it was, Cancel changes nothing, neither the settings
// nor what the player hears.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainMenu.h"
#include "engine/app/MainWnd.h"
#include "engine/data/Config.h"
#include "engine/data/FileCtrl.h"
#include "engine/screens/MesWnd.h"
#include "engine/script/SndPack.h"
#include "engine/script/SptCtrl.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/GameMessageBox.h"
#include "platform/qt/QtGameWindow.h"
#include "tests/engine/SampleGameFiles.h"
#include "tests/engine/qt/TempFolderQtAppPlatform.h"
#include "tests/platform/qt/ModalRun.h"
#include "tests/platform/qt/WidgetFit.h"
#include "tests/support/ScopedEnv.h"

namespace {

// Sound page controls: the all and music sliders, the test buttons, the voice list.
constexpr int kAllSlider = 1007;
constexpr int kMusicSlider = 1000;
constexpr int kEffectTest = 1008;
constexpr int kVoiceTest = 1004;
constexpr int kVoiceList = 1199;
constexpr int kMessageSpeedSlider = 1010;
// The same number as kVoiceList: control ids are unique only within one page, so a lookup has to
// start from the page's widget, as Control() does, and not from the dialog.
constexpr int kCharaList = 1199;
// Page constants are zero-based tab indexes as QTabWidget counts them, so 1 is the second tab and
// 3 the fourth.
constexpr int kTextPage = 1;
constexpr int kSoundPage = 3;
// The message window's sprite entry of its settings button.
constexpr int kConfigButtonEntry = 12;

// The order of the fields is part of the design. They are built from top to bottom, so dir exists
// before the environment and the current folder are pointed into it. They are destroyed from
// bottom to top, so app goes before the platform it was given a pointer to, and the folder goes
// last.
class ConfigSheetQtTest : public ::testing::Test {
protected:
    ConfigSheetQtTest()
        : configHome("XDG_CONFIG_HOME", dir.HostOf("config").c_str()),
          runtimeDir("XDG_RUNTIME_DIR", dir.HostPath().c_str()),
          inFolder(dir.HostPath()),
          platform(dir)
    {
        // The call is static, so what it resets belongs to no single fixture; it runs here and
        // again in the destructor, so that neither an earlier nor a later test shares that state.
        kuv::CFileCtrl::ResetForTesting();
        // EXPECT and not ASSERT, because the fatal macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(testsupport::CopySampleGame(dir));
        dir.WriteHostFile("Kuv.inf", testsupport::SampleGameFile("Kuv.inf"));
        dir.WriteHostFile("System/Graphic.so", testsupport::SampleGameFile("System/Graphic.so"));
        dir.WriteHostFile("System/Sound.so", testsupport::SampleGameFile("System/Sound.so"));
        dir.WriteHostFile("System/DirectShow.so", testsupport::SampleGameFile("System/DirectShow.so"));
        // Nobody is there to press a button, so a box that reaches the hook is answered with Yes
        // at once and does not hold up the test.
        plat::SetMessageBoxHookForTesting([](QMessageBox&) { return QMessageBox::Yes; });
        app.SetPlatform(&platform);
    }
    // The body runs while app and the folder still exist; the members are destroyed after it.
    // Keys, hook and file state are global and would otherwise reach the next test.
    ~ConfigSheetQtTest() override
    {
        org::g_Input.ReleaseAllKeys();
        plat::SetMessageBoxHookForTesting(nullptr);
        kuv::CFileCtrl::ResetForTesting();
    }

    // The engine started, past the title, at the first message.
    void StartGame()
    {
        ASSERT_TRUE(app.InitInstance());
        app.GetConfig().effectSpeed = 0;   // transitions end at once
        // The count is 1 while the title is up and falls back to 0 once the start click has been
        // taken. RunUntil gives no result on a timeout, so each wait is followed by an assertion
        // on what was waited for.
        RunUntil([&] { return app.GetGamenCount() == 1; });
        ASSERT_EQ(app.GetGamenCount(), 1);
        for (int pass = 0; pass < 20; ++pass) Pass();   // the title's fade in
        Click(QPoint(400, 320));                        // start
        RunUntil([&] { return app.GetGamenCount() == 0 && AtClickWait(); });
        ASSERT_TRUE(AtClickWait());
        ASSERT_TRUE(app.GetMainWnd()->IsMesWndOpen());
    }
    // One step of the program's loop: first the engine's frame, then at most about 5 ms of Qt
    // events. Both halves are needed, since queued events and repaints are only delivered by the
    // second.
    void Pass()
    {
        app.OnIdle(0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    void RunUntil(const std::function<bool()>& done)
    {
        // The steady clock keeps the 20 second limit independent of changes to the system time.
        // The condition is tested before each pass, so one that already holds costs no frame.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until && !done()) Pass();
    }
    // The click wait alone is not enough: while the text wait is also set the message is still
    // running. Only a set click wait with a cleared text wait counts as standing at the message.
    bool AtClickWait() const { return app.GetWait(kuv::WAIT_CLICK) && !app.GetWait(kuv::WAIT_TEXT); }
    plat::CQtGameWindow* Window() { return dynamic_cast<plat::CQtGameWindow*>(app.GetGameWindow()); }
    // The position is relative to the surface widget, not to the window, so the menu bar above it
    // does not shift game coordinates.
    void Click(QPoint at) { QTest::mouseClick(Window()->Surface(), Qt::LeftButton, Qt::NoModifier, at); }
    // The middle of the message window's settings button, in game coordinates.
    QPoint ConfigButton()
    {
        // The entry's position plus half its size: an entry at dx 600 with width 40 gives x = 620.
        // A null entry records a failure and gives QPoint(), which is (0, 0); ASSERT cannot be
        // used in a function that returns a value.
        const kuv::SPRITE_ENTRY* entry = app.GetMainWnd()->GetMesWnd()->GetEntry(kConfigButtonEntry);
        EXPECT_NE(entry, nullptr);
        return entry != nullptr ? QPoint(entry->dx + entry->width / 2, entry->dy + entry->height / 2) : QPoint();
    }

    // Reads the sound pack and not the settings, so a test can tell what is heard now from what
    // has been stored.
    int LiveVolume(int channel) { return app.GetSptCtrl()->GetSound().GetPack(channel)->GetVolume(); }
    bool LiveMuted(int channel) { return app.GetSptCtrl()->GetSound().GetPack(channel)->IsMuted(); }

    // Opens the sheet with open(); player acts on the modal dialog once it is up. A sheet still
    // open after ten seconds is closed as a failure.
    void RunSheet(const std::function<void()>& open, const std::function<void(QDialog&)>& player)
    {
        // RunModal takes the player first and the opener second, the reverse of this helper; the
        // limit is in milliseconds.
        testsupport::RunModal(player, open, 10000);
    }
    // Makes the page current before handing it out. A QTabWidget keeps its other pages hidden, and
    // the controls of a hidden page report that they are not visible.
    static QWidget* ShowPage(QDialog& dialog, int index)
    {
        auto* tabs = dialog.findChild<QTabWidget*>();
        tabs->setCurrentIndex(index);
        return tabs->currentWidget();
    }
    // A control's object name is its id in decimal, and T has to match as well: a label named
    // "1007" is not found when a QSlider is asked for. The search covers all levels below the
    // page.
    template <typename T>
    static T* Control(QWidget* page, int id)
    {
        T* control = page->findChild<T*>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    static QPushButton* SheetButton(QDialog& dialog, const QString& text)
    {
        // Direct children only, so the sheet's own OK and Cancel are searched and buttons inside
        // the tab pages are left out.
        for (QPushButton* button : dialog.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (button->text() == text) return button;
        }
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }

    testsupport::TempDir dir;
    testsupport::ScopedEnv configHome;
    testsupport::ScopedEnv runtimeDir;
    testsupport::ScopedCurrentDir inFolder;
    testsupport::TempFolderQtAppPlatform platform;
    kuv::CKuvApp app;
};

TEST_F(ConfigSheetQtTest, OkFromTheMenuStoresTheTextSpeedAndTheMusicVolumeInConfigInf)
{
    StartGame();
    // Menu actions are named "cmd" followed by the command number, so the test needs neither the
    // caption nor the place in the menu.
    QAction* menuItem = Window()->findChild<QAction*>(QStringLiteral("cmd%1").arg(kuv::CMD_CONFIG));
    ASSERT_NE(menuItem, nullptr);
    ASSERT_TRUE(menuItem->isEnabled());
    // Taken before the sheet opens, as the base for the expected music volume. With a master of
    // 250, slider value 100 gives 250 * 100 / 499 = 50, the fraction dropped. The multiplication
    // has to come first: 100 / 499 alone would be 0 in integers.
    const int master = LiveVolume(kuv::SND_CH_ALL);
    RunSheet([&] { menuItem->trigger(); },
             [&](QDialog& dialog) {
                 EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(u8"設定"));
                 EXPECT_EQ(dialog.findChild<QTabWidget*>()->count(), 6);
                 QWidget* text = ShowPage(dialog, kTextPage);
                 // Slider and setting are not the same number: 200 here is expected as
                 // messageSpeed 55 after OK, and the two add up to 255.
                 Control<QSlider>(text, kMessageSpeedSlider)->setValue(200);
                 // The sample's two characters, then the other speakers' entry the page adds, once.
                 QStringList characters;
                 const auto* list = Control<QListWidget>(text, kCharaList);
                 // The null check leaves the names empty when the list is missing, so the
                 // comparison below fails with a readable message instead of the loop crashing.
                 for (int row = 0; list != nullptr && row < list->count(); ++row) characters << list->item(row)->text();
                 EXPECT_EQ(characters, QStringList({QString::fromUtf8(u8"ミオ"), QString::fromUtf8(u8"ケン"),
                                                    QString::fromUtf8(u8"その他のキャラ")}));
                 QWidget* sound = ShowPage(dialog, kSoundPage);
                 Control<QSlider>(sound, kMusicSlider)->setValue(100);
                 // The music changes at once, while the sheet is open.
                 EXPECT_EQ(LiveVolume(kuv::SND_CH_BGM), master * 100 / 499);
                 // The sample ships the two test sounds and two characters whose voice may be off.
                 EXPECT_TRUE(Control<QPushButton>(sound, kEffectTest)->isEnabled());
                 EXPECT_TRUE(Control<QPushButton>(sound, kVoiceTest)->isEnabled());
                 // One row fewer than the text page's list, which has the entry for the other
                 // speakers on top of the two characters.
                 EXPECT_EQ(Control<QListWidget>(sound, kVoiceList)->count(), 2);
                 QTest::mouseClick(SheetButton(dialog, QStringLiteral("OK")), Qt::LeftButton);
             });
    EXPECT_EQ(app.GetConfig().messageSpeed, 55);
    EXPECT_EQ(app.GetConfig().sound[kuv::SND_CH_BGM].volume, 100);
    EXPECT_EQ(LiveVolume(kuv::SND_CH_BGM), master * 100 / 499);

    // The settings are written to the folder when the engine exits, so the file is loaded only
    // after this call. It is read into a fresh KUV_CONFIG, which shows that the values came
    // through the file and not from memory.
    app.ExitInstance();
    kuv::KUV_CONFIG stored;
    ASSERT_TRUE(kuv::LoadConfig(stored, "config.inf"));
    EXPECT_EQ(stored.messageSpeed, 55);
    EXPECT_EQ(stored.sound[kuv::SND_CH_BGM].volume, 100);
}

TEST_F(ConfigSheetQtTest, OkOverTheTitleKeepsTheTitleOnScreenAndItsStartWorks)
{
    // StartGame() is not used here because it clicks the title away; the same opening steps are
    // repeated up to the end of the fade.
    ASSERT_TRUE(app.InitInstance());
    app.GetConfig().effectSpeed = 0;
    RunUntil([&] { return app.GetGamenCount() == 1; });
    ASSERT_EQ(app.GetGamenCount(), 1);
    for (int pass = 0; pass < 20; ++pass) Pass();
    auto moonShown = [&] {
        // The moon of the title picture (250, 240, 210), drawn a step low in each channel.
        const QRgb moon = Window()->Surface()->Picture().pixel(160, 130);
        // Leaves a small margin below the nominal colour: (249, 239, 209) passes, while a title
        // faded halfway, about (125, 120, 105), does not. Red needs no upper bound of its own
        // beside the other two.
        return qRed(moon) >= 248 && qGreen(moon) >= 238 && qGreen(moon) <= 240 && qBlue(moon) >= 208 && qBlue(moon) <= 210;
    };
    // Checked before the sheet is opened, so that the same check afterwards shows the title was
    // kept and not that the pixel never had this colour.
    ASSERT_TRUE(moonShown());

    // The title's third button.
    RunSheet([&] { Click(QPoint(400, 424)); },
             [&](QDialog& dialog) {
                 Control<QSlider>(ShowPage(dialog, 0), 1236)->setValue(200);   // the window's red
                 QTest::mouseClick(SheetButton(dialog, QStringLiteral("OK")), Qt::LeftButton);
             });
    EXPECT_EQ(app.GetConfig().mesWnd.red, 200);
    // Some frames have to run after OK, or a title that was about to close or be repainted would
    // still look untouched.
    for (int pass = 0; pass < 5; ++pass) Pass();
    EXPECT_EQ(app.GetGamenCount(), 1);
    EXPECT_TRUE(moonShown());

    Click(QPoint(400, 320));   // start
    RunUntil([&] { return app.GetGamenCount() == 0 && AtClickWait(); });
    EXPECT_TRUE(AtClickWait());
    // Follows the colour chosen over the title into the message window that the started game
    // opens, beyond the settings value checked above.
    EXPECT_EQ(app.GetMainWnd()->GetMesWnd()->GetWindowColor().red, 200);
    app.ExitInstance();
}

TEST_F(ConfigSheetQtTest, CancelFromTheMessageWindowButtonChangesNothing)
{
    StartGame();
    // A copy and not a reference, since a reference would follow the sheet's changes and compare
    // equal to itself at the end.
    const kuv::KUV_CONFIG before = app.GetConfig();
    int volumes[kuv::SND_CH_COUNT];
    bool mutes[kuv::SND_CH_COUNT];
    for (int channel = 0; channel < kuv::SND_CH_COUNT; ++channel) {
        volumes[channel] = LiveVolume(channel);
        mutes[channel] = LiveMuted(channel);
    }
    // The button's position is worked out only when the opener runs; StartGame() has already made
    // sure that the message window is open.
    RunSheet([&] { Click(ConfigButton()); },
             [&](QDialog& dialog) {
                 Control<QSlider>(ShowPage(dialog, kTextPage), kMessageSpeedSlider)->setValue(10);
                 QWidget* sound = ShowPage(dialog, kSoundPage);
                 Control<QSlider>(sound, kAllSlider)->setValue(50);
                 Control<QSlider>(sound, kMusicSlider)->setValue(400);
                 // These two checks give the ones after Cancel their meaning: the volumes really
                 // moved while the sheet was open, so finding the old values later means they were
                 // put back.
                 EXPECT_NE(LiveVolume(kuv::SND_CH_ALL), volumes[kuv::SND_CH_ALL]);
                 EXPECT_NE(LiveVolume(kuv::SND_CH_BGM), volumes[kuv::SND_CH_BGM]);
                 QTest::mouseClick(SheetButton(dialog, QString::fromUtf8(u8"キャンセル")), Qt::LeftButton);
             });
    // All channels are compared, not just the two that were moved, because the all slider may act
    // on the others too. The trace names the channel in a failure.
    for (int channel = 0; channel < kuv::SND_CH_COUNT; ++channel) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(LiveVolume(channel), volumes[channel]);
        EXPECT_EQ(LiveMuted(channel), mutes[channel]);
    }
    // config.inf would be written byte for byte as before.
    ASSERT_TRUE(kuv::SaveConfig(before, "before.inf"));
    // Both files come from the same SaveConfig, so any difference between them is a difference in
    // the settings, including fields this test does not name.
    ASSERT_TRUE(kuv::SaveConfig(app.GetConfig(), "after.inf"));
    EXPECT_EQ(testsupport::ReadFile(dir.HostOf("after.inf").c_str()), testsupport::ReadFile(dir.HostOf("before.inf").c_str()));
    // The game goes on waiting for the click at its message.
    EXPECT_TRUE(AtClickWait());
    app.ExitInstance();
}

// What a player sees of each page when its tab is opened: the controls named by id or by caption
// are on the screen, the hidden ones are not, and no text is cut.
struct PageSight {
    int page;
    std::vector<std::string> shown;   // control ids, or captions (UTF-8) of controls without an id of their own
    // Ids of controls that must exist on the page but stay invisible; a missing control is a
    // failure, not a hidden one.
    std::vector<int> hidden;
};

// One row for each of the six tabs. Ids repeat between rows ("1000" is on pages 2, 3 and 5)
// because every row is checked against its own page. An entry made up of digits is read as an id,
// so a purely numeric caption cannot be listed.
const PageSight kPageSights[] = {
    {0, {u8"ウィンドウ背景", "1236", "1237", "1238", "1231", u8"R", u8"G", u8"B", u8"透明度", "1239", "1240"},
     {1232, 1233, 1234, 1235, 1241}},
    {1, {u8"表示速度", "1010", "1204", "1205", "1202", "1210", u8"Auto速度", "1020", "1206", "1207", "1203", u8"文字色",
         "1199", u8"R", u8"G", u8"B", "1151", "1152", "1153", "1208", "1161", "1200"},
     {}},
    {2, {u8"フォントリスト(&F)", "1000", u8"スタイル", "1006", "1007", "1008", "1009", "1004", u8"サンプル", "1001", "1002"}, {}},
    {3, {"1009", "1003", "1006", "1005", "1007", "1000", "1001", "1002", "1038", "1039", "1040", "1041", "1042",
         "1043", "1044", "1045", "1008", "1004", "1203", u8"キャラごとの設定", "1199", "1212", "1213", "1216", "1201",
         "1202", "1129"},
     {}},
    {4, {"1013", "1219", "1218", "1220", "1216", "1011", "1012", "1132", "1133", "1134", "1136", "1137", "1138",
         "1242", "1221", "1222", "1141", "1142", "1179", "1180", "1182", "1135", "1139"},
     {1140}},
    {5, {"1000", "1001"}, {}},
};

// Returns the text as set, with the mnemonic's ampersand, which is why the table spells out
// "(&F)". Check boxes and radio buttons are covered by QAbstractButton. Other widgets give an
// empty string, which matches no entry of the table.
QString CaptionOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
    return QString();
}

TEST_F(ConfigSheetQtTest, EveryPageShowsItsControlsWholeAndEveryTabIsInSight)
{
    StartGame();
    QAction* menuItem = Window()->findChild<QAction*>(QStringLiteral("cmd%1").arg(kuv::CMD_CONFIG));
    ASSERT_NE(menuItem, nullptr);
    RunSheet([&] { menuItem->trigger(); },
             [&](QDialog& dialog) {
                 auto* tabs = dialog.findChild<QTabWidget*>();
                 EXPECT_TRUE(testsupport::TabsFit(tabs))
                     << tabs->tabBar()->sizeHint().width() << " > " << tabs->tabBar()->width();
                 EXPECT_GE(dialog.width(), plat::WidthForTitle(dialog.windowTitle()));
                 for (const PageSight& sight : kPageSights) {
                     SCOPED_TRACE(sight.page);
                     QWidget* page = ShowPage(dialog, sight.page);
                     // Lets the page switch's pending layout and paint events run before
                     // visibility and text widths are looked at.
                     QCoreApplication::processEvents();
                     ASSERT_TRUE(page->isVisible());
                     const QList<QWidget*> controls = page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
                     for (const std::string& name : sight.shown) {
                         const QString wanted = QString::fromUtf8(name.c_str());
                         bool idName = false;
                         // The flag becomes true only if the whole string is a number: "1236" is
                         // compared with object names, "R" with captions.
                         wanted.toInt(&idName);
                         bool seen = false;
                         for (const QWidget* control : controls) {
                             const bool match = idName ? control->objectName() == wanted : CaptionOf(control) == wanted;
                             // One visible match is enough, so a hidden control with the same
                             // caption does not spoil the result.
                             if (match && control->isVisible()) seen = true;
                         }
                         EXPECT_TRUE(seen) << wanted.toStdString();
                     }
                     for (int id : sight.hidden) {
                         const QWidget* control = page->findChild<QWidget*>(QString::number(id));
                         ASSERT_NE(control, nullptr) << id;
                         EXPECT_FALSE(control->isVisible()) << id;
                     }
                     // Each cut text becomes a failure of its own, so one run lists them all; an
                     // empty result adds none.
                     for (const std::string& cut : testsupport::CutTexts(page)) ADD_FAILURE() << cut;
                 }
                 QTest::mouseClick(SheetButton(dialog, QString::fromUtf8(u8"キャンセル")), Qt::LeftButton);
             });
    app.ExitInstance();
}

}  // namespace
