/*
 * Lets the player pick a title and checks its files, either in the folder recorded for its
 * installation or in a folder of the player's choice. Choosing a title looks up the recorded
 * folder in the registry and decides whether the installation check is offered; the radio buttons
 * decide whether the free folder can be edited. OnStart turns the chosen title's list into check
 * jobs, runs them in the progress dialog and hands the outcome to the result dialog. The dialog
 * itself stays open, so another check can follow.
 */
#include "installer/ui/FileCheckDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/IniFile.h"
#include "installer/core/FileList.h"
#include "installer/core/InstallerApp.h"
#include "installer/core/PlayerPath.h"
#include "installer/ui/DialogText.h"
#include "installer/ui/FileCheckProgressDlg.h"
#include "installer/ui/FileCheckResultDlg.h"
#include "installer/ui/FolderBrowser.h"
#include "platform/GameWindow.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/GameMessageBox.h"

namespace inst {

CFileCheckDlg::CFileCheckDlg(const char* baseFolder, const org::IRegistry& registry, QWidget* parent)
    : QDialog(parent), m_registry(registry)
{
    setObjectName(QStringLiteral("136"));
    setWindowTitle(FromCp932("ファイルチェック"));
    setWindowIcon(QApplication::windowIcon());
    auto* layout = new QVBoxLayout(this);
    plat::FitWindowToTitle(this);

    m_titles = new QComboBox(this);
    m_titles->setObjectName(QStringLiteral("1003"));
    layout->addWidget(m_titles);

    auto* group = new QGroupBox(FromCp932("チェック項目"), this);
    auto* grid = new QGridLayout(group);
    m_installCheck = new QRadioButton(FromCp932("インストールチェック"), group);
    m_installCheck->setObjectName(QStringLiteral("1024"));
    m_installFolder = new QLineEdit(group);
    m_installFolder->setObjectName(QStringLiteral("1004"));
    m_installFolder->setReadOnly(true);
    m_anyFolder = new QRadioButton(FromCp932("任意のフォルダ"), group);
    m_anyFolder->setObjectName(QStringLiteral("1025"));
    m_folder = new QLineEdit(group);
    m_folder->setObjectName(QStringLiteral("1007"));
    m_browse = new QPushButton(FromCp932("参照"), group);
    m_browse->setObjectName(QStringLiteral("1005"));
    m_browse->setAutoDefault(false);
    grid->addWidget(m_installCheck, 0, 0, 1, 2);
    grid->addWidget(m_installFolder, 1, 0, 1, 2);
    grid->addWidget(m_anyFolder, 2, 0, 1, 2);
    grid->addWidget(m_folder, 3, 0);
    grid->addWidget(m_browse, 3, 1);
    layout->addWidget(group);

    auto* start = new QPushButton(FromCp932("開始"), this);
    start->setObjectName(QStringLiteral("1006"));
    start->setDefault(true);
    layout->addWidget(start, 0, Qt::AlignRight);

    // The lists must be loaded before the drop-down is filled and before OnTitleChanged, which
    // looks the selected title up in them.
    LoadTitleLists(baseFolder);
    for (size_t i = 0; i < m_lists.GetCount(); ++i) {
        // Sorting moves the entries, so a row of the drop-down no longer matches its index in
        // m_lists. Each entry therefore carries its title as data, by which SelectedList finds the
        // list again.
        m_titles->addItem(FromCp932(m_lists.GetTitle(i)), QByteArray::fromStdString(m_lists.GetTitle(i)));
    }
    // A sorted drop-down list, as the titles come in file order.
    m_titles->model()->sort(0);
    if (m_titles->count() > 0) m_titles->setCurrentIndex(0);
    // The signals are connected only at the end, so the first state is set by calling the handlers
    // directly. This call comes before the radio choice, which depends on whether the folder edit
    // was enabled here.
    OnTitleChanged();
    (m_installFolder->isEnabled() ? m_installCheck : m_anyFolder)->setChecked(true);
    OnRadioChanged();

    connect(m_titles, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { OnTitleChanged(); });
    // The two radio buttons exclude each other, so one switch toggles both and runs the handler
    // twice; the second run only repeats the final state.
    connect(m_installCheck, &QRadioButton::toggled, this, [this] { OnRadioChanged(); });
    connect(m_anyFolder, &QRadioButton::toggled, this, [this] { OnRadioChanged(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(start, &QPushButton::clicked, this, [this] { OnStart(); });
}

size_t CFileCheckDlg::LoadTitleLists(const char* baseFolder)
{
    return m_lists.Load(baseFolder);
}

const org::CIniFile* CFileCheckDlg::SelectedList() const
{
    // With no titles loaded the index is -1. Callers must expect null.
    if (m_titles->currentIndex() < 0) return nullptr;
    // The title's CP932 bytes travel with the entry: the shown text may not convert back.
    const std::string title = m_titles->currentData().toByteArray().toStdString();
    return m_lists.FindByTitle(title.c_str());
}

void CFileCheckDlg::OnTitleChanged()
{
    const org::CIniFile* list = SelectedList();
    std::string folder;
    // The null test comes first because the list is dereferenced in the same expression. A title
    // without a recorded folder counts as not installed, which disables the installation check.
    const bool installed = list != nullptr && ReadTitleValue(*list, m_registry, kValueInstDir, folder);
    m_installCheck->setEnabled(installed);
    m_installFolder->setEnabled(installed);
    // The stored folder is a logical name, so it is converted to the player's spelling and then to
    // widget text.
    if (installed) m_installFolder->setText(FromCp932(ToPlayerPath(folder)));
}

void CFileCheckDlg::OnRadioChanged()
{
    const bool anyFolder = m_anyFolder->isChecked();
    m_folder->setEnabled(anyFolder);
    m_browse->setEnabled(anyFolder);
}

void CFileCheckDlg::OnBrowse()
{
    BrowseForInstallFolder(this, m_folder);
}

void CFileCheckDlg::OnStart()
{
    const org::CIniFile* list = SelectedList();
    // Without a title there is nothing to check, so the button does nothing.
    if (list == nullptr) return;
    const bool installCheck = m_installCheck->isChecked();
    std::string folder;
    // Only the free folder check needs a folder from the player. For the installation check folder
    // stays empty, and the job builder gets the title's list and the registry instead.
    if (!installCheck) {
        // A text that cannot be converted is treated as no text: both bring the same warning and
        // leave the dialog open for another try.
        if (!FromPlayerPath(m_folder->text().toStdString(), folder)) folder.clear();
        if (folder.empty()) {
            plat::ShowGameMessageBox(this, FromCp932("ファイルチェック"), "フォルダを指定して下さい。",
                                     plat::MB_OK_ONLY | plat::MB_ICON_WARNING);
            return;
        }
    }
    CFileList files;
    ReadTitleFiles(*list, files);
    // This dialog holds the check object that the jobs are added to and the results are read from,
    // so it must live until the result lines are made, even when it is never run.
    CFileCheckProgressDlg progress(this);
    const bool built = installCheck ? BuildInstallCheckJobs(progress.GetCheck(), files, *list, m_registry)
                                    : BuildFolderCheckJobs(progress.GetCheck(), files, folder.c_str());
    // With nothing to check the result dialog says that nothing was found, rather than staying
    // silent or reporting an installation it never looked at.
    if (built && !progress.GetCheck().GetJobs().empty()) progress.exec();
    // Made after exec has returned, so the lines reflect the run. The flag tells which of the two
    // checks they describe.
    CFileCheckResultDlg results(MakeCheckResultLines(progress.GetCheck(), installCheck), this);
    results.exec();
}

}  // namespace inst
