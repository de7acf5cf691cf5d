// The simple install dialog 129 "インストール設定": the install type (the minimal choice 1000 and
// its texts are hidden and disabled in this build, so only "最大インストール" 1002 is offered), the
// required sizes (1018, 1019), the destination (edit 1003, "参照" 1004), the check boxes for the
// applications menu (1005), the desktop (1006) and the file check afterwards (1007), "実行" (OK)
// and "ｷｬﾝｾﾙ". OK keeps the dialog open with a message while the destination is refused.
#pragma once

#include <string>

#include <QDialog>

#include "installer/core/InstallSettings.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace inst {

class CFileList;
struct DestinationRefusal;

class CInstallTypeDlg : public QDialog {
    Q_OBJECT
public:
    // settings: the run's choices (copied); sourceFolder: the disc folder, where nothing may be
    // installed; files: the run's list (sizes), which must outlive the dialog.
    CInstallTypeDlg(const InstallSettings& settings, std::string sourceFolder, const CFileList& files,
                    QWidget* parent = nullptr);

    // After OK: the choice with its destination.
    const InstallSettings& GetSettings() const { return m_settings; }

protected:
    void accept() override;
    // A refused destination is told in a box (tests replace it).
    virtual void ShowRefusal(const DestinationRefusal& refusal);

private:
    InstallSettings m_settings;
    std::string m_sourceFolder;
    const CFileList& m_files;
    QRadioButton* m_minimal;
    QRadioButton* m_full;
    QLineEdit* m_edit;
    QCheckBox* m_startMenu;
    QCheckBox* m_desktop;
    QCheckBox* m_fileCheck;
};

}  // namespace inst
