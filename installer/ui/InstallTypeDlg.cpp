/*
 * Collects the install options in a dialog and hands them back through its own copy of the
 * settings. The constructor fills the controls from that copy and from the sizes in the file list.
 * accept() gathers the choices in a second copy, has the typed destination checked, and replaces
 * m_settings and closes only if the folder passes. A refusal is shown in a message box and leaves
 * both the dialog and the stored settings as they were.
 */
#include "installer/ui/InstallTypeDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "installer/core/FileList.h"
#include "installer/core/InstallFlow.h"
#include "installer/core/PlayerPath.h"
#include "installer/core/SizeText.h"
#include "installer/ui/DialogButtons.h"
#include "installer/ui/DialogText.h"
#include "installer/ui/FolderBrowser.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/GameMessageBox.h"

namespace inst {

namespace {

// An id of 0 means a plain text that gets no object name.
QLabel* MakeLabel(QWidget* parent, const std::string& text, int id = 0)
{
    auto* label = new QLabel(FromCp932(text), parent);
    if (id != 0) label->setObjectName(QString::number(id));
    return label;
}

}  // namespace

CInstallTypeDlg::CInstallTypeDlg(const InstallSettings& settings, std::string sourceFolder, const CFileList& files,
                                 QWidget* parent)
    : QDialog(parent), m_settings(settings), m_sourceFolder(std::move(sourceFolder)), m_files(files)
{
    setWindowTitle(FromCp932("インストール設定"));
    auto* layout = new QVBoxLayout(this);
    plat::FitWindowToTitle(this);

    auto* typeBox = new QGroupBox(FromCp932("インストールタイプ"), this);
    auto* grid = new QGridLayout(typeBox);
    m_minimal = new QRadioButton(FromCp932("最小インストール"), typeBox);
    m_minimal->setObjectName(QStringLiteral("1000"));
    m_full = new QRadioButton(FromCp932("最大インストール"), typeBox);
    m_full->setObjectName(QStringLiteral("1002"));
    QLabel* minimalText = MakeLabel(typeBox, "最低限必要なファイルをインストールします。");
    // Both size texts are computed once, while the dialog is built; changing the destination does
    // not refresh them.
    QLabel* minimalSize = MakeLabel(typeBox, FormatRequiredSize(SumFileSizes(files, 0)), 1018);
    grid->addWidget(m_minimal, 0, 0);
    grid->addWidget(minimalText, 0, 1);
    grid->addWidget(minimalSize, 0, 2);
    grid->addWidget(m_full, 1, 0);
    grid->addWidget(MakeLabel(typeBox, "全てのファイルをインストールします。"), 1, 1);
    grid->addWidget(MakeLabel(typeBox, FormatRequiredSize(SumFileSizes(files)), 1019), 1, 2);
    // This build offers the full installation only.
    for (QWidget* hidden : {static_cast<QWidget*>(m_minimal), static_cast<QWidget*>(minimalText),
                            static_cast<QWidget*>(minimalSize)}) {
        // The widgets are hidden but kept, because accept() still reads m_minimal. Disabling them
        // as well keeps them out of reach of the keyboard.
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }
    layout->addWidget(typeBox);

    auto* targetBox = new QGroupBox(FromCp932("インストール先"), this);
    auto* targetRow = new QHBoxLayout(targetBox);
    // The destination is shown in the player's form of the path; accept() passes the edited text
    // to CheckTypedDestination to get the stored form back.
    m_edit = new QLineEdit(FromCp932(ToPlayerPath(org::ToStdString(m_settings.destination))), targetBox);
    m_edit->setObjectName(QStringLiteral("1003"));
    auto* browse = new QPushButton(FromCp932("参照"), targetBox);
    browse->setObjectName(QStringLiteral("1004"));
    browse->setAutoDefault(false);
    targetRow->addWidget(m_edit, 1);
    targetRow->addWidget(browse);
    layout->addWidget(targetBox);
    // The result can be ignored, as a cancelled browse leaves the edit unchanged.
    connect(browse, &QPushButton::clicked, this, [this] { BrowseForInstallFolder(this, m_edit); });

    m_startMenu = new QCheckBox(FromCp932("スタートメニューに登録する"), this);
    m_startMenu->setObjectName(QStringLiteral("1005"));
    m_desktop = new QCheckBox(FromCp932("デスクトップにショートカットを作成する"), this);
    m_desktop->setObjectName(QStringLiteral("1006"));
    m_fileCheck = new QCheckBox(FromCp932("インストール後にファイルチェックを行う"), this);
    m_fileCheck->setObjectName(QStringLiteral("1007"));
    layout->addWidget(m_startMenu);
    layout->addWidget(m_desktop);
    layout->addWidget(m_fileCheck);

    // The type choice in the incoming settings is not consulted; the dialog opens on the full
    // installation.
    m_full->setChecked(true);
    // One box stands for three shortcut flags, here and for the desktop, so a mixed setting cannot
    // be shown and does not survive accept().
    m_startMenu->setChecked(m_settings.AnyStartMenu());
    m_desktop->setChecked(m_settings.AnyDesktop());
    m_fileCheck->setChecked(m_settings.fileCheck != 0);

    AddOkCancelRow(this, layout, "実行");
}

void CInstallTypeDlg::accept()
{
    // Changes go to a copy, so a refused destination below leaves m_settings untouched.
    InstallSettings chosen = m_settings;
    // With the minimal button hidden and never checked here, this yields kFullInstall.
    chosen.typeChoice = m_minimal->isChecked() ? kMinimalInstall : kFullInstall;
    for (int flag : {kStartMenuGame, kStartMenuManual, kStartMenuUninstall}) {
        // All three flags get the same value: if just one was 1 on entry and the box is checked,
        // all three are 1 afterwards.
        chosen.shortcuts[flag] = m_startMenu->isChecked() ? 1 : 0;
    }
    for (int flag : {kDesktopGame, kDesktopManual, kDesktopUninstall}) {
        chosen.shortcuts[flag] = m_desktop->isChecked() ? 1 : 0;
    }
    chosen.fileCheck = m_fileCheck->isChecked() ? 1 : 0;

    DestinationRefusal refusal;
    std::string destination;
    // On success destination holds the folder to store; on failure refusal holds the message to
    // show.
    if (!CheckTypedDestination(m_edit->text().toStdString(), m_sourceFolder.c_str(), m_files, destination, refusal)) {
        ShowRefusal(refusal);
        // Leaving without QDialog::accept keeps the dialog open with everything the user entered,
        // ready for another try.
        return;
    }
    // What is stored is the string the check returned, not the text as typed.
    chosen.destination = destination.c_str();
    m_settings = chosen;
    QDialog::accept();
}

void CInstallTypeDlg::ShowRefusal(const DestinationRefusal& refusal)
{
    // A refusal may come without a caption, and the fixed title then takes its place. The box's
    // answer is not used, so whatever refusal.type offers, the user returns to the dialog.
    const QString caption = refusal.caption != nullptr ? FromCp932(refusal.caption) : QStringLiteral("Installer");
    plat::ShowGameMessageBox(this, caption, refusal.text.c_str(), refusal.type);
}

}  // namespace inst
