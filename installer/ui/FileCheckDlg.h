// Dialog 136 "ファイルチェック", from the main menu: the titles of every "finfo\*.ini" of the
// source folder in combo box 1003; "インストールチェック" (1024) checks the recorded installation
// of the chosen title (its folder shown in the read-only edit 1004), "任意のフォルダ" (1025)
// checks the folder in edit 1007 ("参照", 1005, browses for it). "開始" (1006) runs the check
// progress dialog and then the result dialog.
#pragma once

#include <string>

#include <QDialog>

#include "installer/core/FileCheckMenu.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace org {
class IRegistry;
}

namespace inst {

class CFileCheckDlg : public QDialog {
    Q_OBJECT
public:
    // baseFolder: where "finfo" lies. The lists are loaded here; a check looks for the files of
    // the chosen title's list. registry is not owned and outlives the dialog.
    CFileCheckDlg(const char* baseFolder, const org::IRegistry& registry, QWidget* parent = nullptr);

    // Loads every per-title list of the folder; the number loaded.
    size_t LoadTitleLists(const char* baseFolder);
    void OnStart();

private:
    void OnTitleChanged();
    void OnRadioChanged();
    void OnBrowse();
    const org::CIniFile* SelectedList() const;

    const org::IRegistry& m_registry;
    CTitleLists m_lists;
    QComboBox* m_titles = nullptr;
    QRadioButton* m_installCheck = nullptr;
    QRadioButton* m_anyFolder = nullptr;
    QLineEdit* m_installFolder = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_browse = nullptr;
};

}  // namespace inst
