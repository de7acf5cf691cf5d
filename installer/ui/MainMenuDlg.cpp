/*
 * Builds the setup program's menu window and turns its clicks into install, uninstall, file check
 * and manual actions. The constructor gives the widgets numeric object names, and later code finds
 * them again by those numbers. Settings and install state are read from the application object
 * when needed, not kept here. Once an install or uninstall returns, UpdateButtons asks for the
 * state afresh, so the buttons follow what really happened. The user leaves through reject, which
 * asks first; a started game closes the menu without a question.
 */
#include "installer/ui/MainMenuDlg.h"

#include <string>

#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/PathUtil.h"
#include "installer/core/BuildSettings.h"
#include "installer/core/DibPicture.h"
#include "installer/core/InstallFlow.h"
#include "installer/core/InstallerApp.h"
#include "installer/core/PathOps.h"
#include "installer/ui/DialogText.h"
#include "installer/ui/DlgItem.h"
#include "installer/ui/FileCheckRun.h"
#include "installer/ui/QtInstallFlowUi.h"
#include "installer/ui/WindowIcon.h"
#include "platform/GameWindow.h"
#include "platform/HostPath.h"
#include "platform/qt/DialogUnits.h"

namespace inst {

namespace {

// The label and the scaled picture share this size, so the cover fills its control exactly.
constexpr int kCoverWidth = 201;
constexpr int kCoverHeight = 240;

// The text stays unconverted: the window title passes it through FromCp932, while the quit
// question hands it to the shell's box as it is.
std::string MenuCaption(const CInstallerApp& app)
{
    return "『" + org::ToStdString(app.Setting(SET_TITLE)) + "』インストーラ";
}

std::string WithBackslash(std::string folder)
{
    AddBackslash(folder);
    return folder;
}

}  // namespace

CMainMenuDlg::CMainMenuDlg(CInstallerApp& app, const plat::CMountTable* mounts, QWidget* parent)
    : QDialog(parent), m_app(app), m_mounts(mounts)
{
    const QString caption = FromCp932(MenuCaption(app));
    setWindowTitle(caption);
    // The game's icon, for the menu and every window opened from it.
    QApplication::setWindowIcon(MakeWindowIcon(app));
    setWindowIcon(QApplication::windowIcon());
    // A fixed window: no maximise box and no resizing frame.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto* layout = new QGridLayout(this);
    auto* cover = new QLabel(this);
    cover->setObjectName(QStringLiteral("1012"));
    cover->setFixedSize(kCoverWidth, kCoverHeight);
    layout->addWidget(cover, 0, 0, 2, 1);
    auto* title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("1011"));
    layout->addWidget(title, 0, 1);

    auto* group = new QGroupBox(FromCp932("インストール メニュー"), this);
    auto* buttons = new QVBoxLayout(group);
    // The id becomes the object name; a null handler marks the one button that is connected to
    // reject instead.
    struct Button {
        int id;
        const char* text;
        void (CMainMenuDlg::*handler)();
    };
    static const Button kButtons[] = {
        {1009, "インストール", &CMainMenuDlg::OnInstall},    {1007, "DirectXのインストール", &CMainMenuDlg::OnDirectX},
        {1006, "アンインストール", &CMainMenuDlg::OnUninstall}, {1010, "ファイルチェック", &CMainMenuDlg::OnFileCheck},
        {1005, "マニュアル", &CMainMenuDlg::OnManual},        {1008, "終了", nullptr},
    };
    for (const Button& b : kButtons) {
        auto* button = new QPushButton(FromCp932(b.text), group);
        button->setObjectName(QString::number(b.id));
        // With autoDefault on, Qt would let Enter press the focused button.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        if (b.handler != nullptr) {
            connect(button, &QPushButton::clicked, this, [this, h = b.handler] { (this->*h)(); });
        } else {
            connect(button, &QPushButton::clicked, this, &CMainMenuDlg::reject);
        }
    }
    layout->addWidget(group, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    plat::FitWindowToTitle(this);

    // Without the library or the picture the control stays empty.
    char folder[4096];
    if (GetExecPath(folder, sizeof folder)) SetCover((WithBackslash(folder) + "Cover.png").c_str());
    UpdateButtons();
    // F1 can still reach OnManual without the button, so that method repeats this test.
    if (!IsManualEnabled()) {
        EnableDlgItem(this, 1005, false);
        if (QWidget* manual = GetDlgItem(this, 1005)) manual->setVisible(false);
    }
}

CMainMenuDlg::~CMainMenuDlg() = default;

// The label is touched last, so a failure at any step leaves the old picture in place. The image
// only wraps the pixels of the local picture (201 * 4 = 804 bytes a row), hence the copy before
// the pixmap is made.
bool CMainMenuDlg::SetCover(const char* file)
{
    CDibPicture picture;
    if (file == nullptr || !picture.Load(file) || !picture.Resize(kCoverWidth, kCoverHeight)) return false;
    auto* label = qobject_cast<QLabel*>(GetDlgItem(this, 1012));
    if (label == nullptr) return false;
    // Blue, green, red, alpha in memory is RGB32 on a little-endian host; the cover is opaque.
    const QImage image(picture.GetPixels(), picture.GetWidth(), picture.GetHeight(), picture.GetWidth() * 4,
                       QImage::Format_RGB32);
    label->setPixmap(QPixmap::fromImage(image.copy()));
    return true;
}

// Two questions give three cases: not installed offers install and no uninstall, installed offers
// the game and uninstall, and an unfinished run that counts as installed offers install and
// uninstall.
void CMainMenuDlg::UpdateButtons()
{
    const bool installed = m_app.IsInstalled();
    // What an unfinished run left can only be removed, or installed over.
    SetDlgItemTextSafe(this, 1009, installed && !m_app.IsInstallUnfinished() ? "ゲーム実行" : "インストール");
    EnableDlgItem(this, 1006, installed);
}

std::unique_ptr<IInstallFlowUi> CMainMenuDlg::MakeFlowUi()
{
    return std::make_unique<CQtInstallFlowUi>(m_app, this, m_mounts);
}

bool CMainMenuDlg::TellIfGameRunning()
{
    if (!m_app.IsGameRunning()) return false;
    m_app.Shell().MessageBox(kGameRunningText, nullptr, plat::MB_OK_ONLY);
    return true;
}

// Tests the same condition as the label in UpdateButtons, so the click does what the button says.
// Only a started game closes the menu; the install flow's own result is not looked at, as the
// buttons are set from the state it left.
void CMainMenuDlg::OnInstall()
{
    std::unique_ptr<IInstallFlowUi> ui = MakeFlowUi();
    if (m_app.IsInstalled() && !m_app.IsInstallUnfinished()) {
        if (StartInstalledGame(m_app, *ui) == StartGameResult::kStarted) QDialog::accept();
        return;
    }
    CInstallFlow(m_app, *ui).Run();
    UpdateButtons();
}

// Does nothing but show the message while the game runs. A base directory of "D:\disc" gives
// "D:\disc\DirectX\dxsetup.exe".
void CMainMenuDlg::OnDirectX()
{
    if (TellIfGameRunning()) return;
    // A disc may carry a runtime setup of its own; whether it starts is not reported.
    const std::string program = WithBackslash(org::ToStdString(m_app.Setting(SET_BASE_DIR))) + "DirectX\\dxsetup.exe";
    std::string folder;
    if (GetDirectoryOf(folder, program.c_str())) RunProgram(program.c_str(), folder.c_str());
}

void CMainMenuDlg::OnUninstall()
{
    if (TellIfGameRunning()) return;
    m_app.Shell().RunUninstall(m_app, m_app.GetFileList());
    UpdateButtons();
}

void CMainMenuDlg::OnFileCheck()
{
    RunFileCheckDialog(this, org::ToStdString(m_app.Setting(SET_BASE_DIR)).c_str(), m_app.Registry());
}

// Prefers the installed manual and falls back to the source folder when nothing is installed or
// the install path cannot be had. The logical path must first resolve to a host path for the
// desktop to open; if it does not, nothing happens.
void CMainMenuDlg::OnManual()
{
    if (!IsManualEnabled()) return;
    org::CString base;
    if (!m_app.IsInstalled() || !m_app.GetInstallPath(base, 0)) base = m_app.Setting(SET_BASE_DIR);
    const std::string manual = WithBackslash(org::ToStdString(base)) + org::ToStdString(m_app.Setting(SET_HELP));
    std::string host;
    if (plat::ResolvePath(manual.c_str(), host)) QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(host)));
}

// A No leaves the window open, also when Qt's close event led here. The base class must be named
// in the call: a plain reject() would come back here and ask again.
void CMainMenuDlg::reject()
{
    const int answer = m_app.Shell().MessageBox("終了しますか？", MenuCaption(m_app).c_str(),
                                                plat::MB_YESNO_BUTTONS | plat::MB_ICON_QUESTION);
    if (answer == plat::ID_YES) QDialog::reject();
}

void CMainMenuDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        OnManual();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace inst
