/*
 * Lets the user pick a folder, converting the edit's player path to a host path for Qt's dialog
 * and the chosen host path back again.
 */
#include "installer/ui/FolderBrowser.h"

#include <string>
#include <vector>

#include <QFileDialog>
#include <QLineEdit>

#include "foundation/PathUtil.h"
#include "installer/core/PlayerPath.h"
#include "installer/ui/DialogText.h"
#include "platform/HostPath.h"

namespace inst {

bool BrowseForInstallFolder(QWidget* parent, QLineEdit* edit)
{
    if (edit == nullptr) return false;
    // The browser starts on the folder the edit names, as far as it exists.
    std::string text;
    // An unconvertible text is treated as empty; start then stays empty and Qt picks the initial
    // folder itself.
    if (!FromPlayerPath(edit->text().toStdString(), text)) text.clear();
    // At most 259 bytes are kept, which with the terminator below makes a buffer of 260. The
    // terminator also keeps logical[0] valid for an empty text.
    text = text.substr(0, 259);
    std::vector<char> logical(text.begin(), text.end());
    logical.push_back('\0');
    RemoveBackslash(logical.data(), static_cast<int>(logical.size()));
    std::string start;
    if (logical[0] != '\0') plat::ResolvePath(logical.data(), start);

    const QString chosen = QFileDialog::getExistingDirectory(parent, FromCp932("インストール先の選択"),
                                                             QString::fromStdString(start),
                                                             QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return false;
    std::string folder;
    if (!plat::ToLogicalPath(chosen.toStdString(), folder)) return false;
    AddBackslash(folder);
    edit->setText(FromCp932(ToPlayerPath(folder)));
    return true;
}

}  // namespace inst
