// The main menu 102 of mode 1: the cover picture (1012), the title (1011) and the buttons
// "インストール" / "ゲーム実行" (1009), "DirectXのインストール" (1007), "アンインストール" (1006),
// "ファイルチェック" (1010), "マニュアル" (1005) and "終了" (1008). Closing asks "終了しますか？".
#pragma once

#include <memory>

#include <QDialog>

namespace plat {
class CMountTable;
}

namespace inst {

class CInstallerApp;
class IInstallFlowUi;

class CMainMenuDlg : public QDialog {
    Q_OBJECT
public:
    // mounts: where the copy looks for the other discs (not owned; null: the source folder only).
    CMainMenuDlg(CInstallerApp& app, const plat::CMountTable* mounts, QWidget* parent = nullptr);
    ~CMainMenuDlg() override;

    // "ゲーム実行" and an enabled uninstall button while installed; "インストール" and a disabled
    // one otherwise.
    void UpdateButtons();

    // Shows the picture file (logical name) scaled to 201 x 240 in the picture control; false,
    // with the control left as it was, when it cannot be decoded. The menu opens with the
    // "Cover.png" beside the program, where the relaunch put the disc's cover.
    bool SetCover(const char* file);

    void OnInstall();
    void OnDirectX();
    void OnUninstall();
    void OnFileCheck();
    void OnManual();

protected:
    void reject() override;   // the close box, Escape and "終了": asks first
    void keyPressEvent(QKeyEvent* event) override;
    // The install flow's dialogs (tests hand in their own).
    virtual std::unique_ptr<IInstallFlowUi> MakeFlowUi();

private:
    bool TellIfGameRunning();

    CInstallerApp& m_app;
    const plat::CMountTable* m_mounts;
};

}  // namespace inst
