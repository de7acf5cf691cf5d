/*
 * Makes the icons for the setup windows: a disc drawn in code, or the game's picture from the
 * source folder. MakeWindowIcon returns the drawn disc whenever a setting is empty or a step of
 * reading the picture fails, so a bad picture does not stop the start.
 */
#include "installer/ui/WindowIcon.h"

#include <string>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "foundation/PathSplit.h"
#include "installer/core/InstallerApp.h"
#include "platform/InputFile.h"

namespace inst {

QIcon MakeProgramIcon()
{
    QIcon icon;
    for (int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(0.5, 0.5, size - 1.0, size - 1.0);
        // Everything scales with the icon: at 32 pixels the pen is 2 wide and the two inner
        // circles have radii of 6.4 and 2.56.
        painter.setPen(QPen(QColor(90, 90, 110), size / 16.0));
        painter.setBrush(QColor(200, 205, 225));
        painter.drawEllipse(disc);
        painter.setBrush(QColor(150, 160, 200));
        painter.drawEllipse(disc.center(), size * 0.2, size * 0.2);
        painter.setBrush(Qt::white);
        painter.drawEllipse(disc.center(), size * 0.08, size * 0.08);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon MakeWindowIcon(const CInstallerApp& app)
{
    const std::string program = org::ToStdString(app.Setting(SET_EXEC));
    std::string folder = org::ToStdString(app.Setting(SET_BASE_DIR));
    if (program.empty() || folder.empty()) return MakeProgramIcon();
    if (!org::EndsWithBackslash(folder.c_str(), folder.size())) folder += '\\';
    // Read as a regular file only, and only a picture of icon size: a FIFO or a huge file on a
    // disc must not hold the start.
    constexpr uint64_t kMaxIconBytes = 4u << 20;
    plat::CInputFile file;
    // The ending is added to the whole setting, so "game.exe" looks for "game.exe.png".
    if (!file.Open((folder + program + ".png").c_str()) || file.GetSize() > kMaxIconBytes) return MakeProgramIcon();
    QByteArray bytes(static_cast<qsizetype>(file.GetSize()), '\0');
    qsizetype got = 0;
    // A single Read may return less than was asked for, so reading goes on until the size is
    // reached; an end or an error before that gives the drawn icon.
    while (got < bytes.size()) {
        const int64_t n = file.Read(bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n <= 0) return MakeProgramIcon();
        got += static_cast<qsizetype>(n);
    }
    // An empty file skips the loop above and ends here as a null image.
    const QImage image = QImage::fromData(bytes, "PNG");
    if (image.isNull()) return MakeProgramIcon();
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace inst
