/*
 * Connects the engine's platform interface to Qt, the SDL sound output and the desktop. The
 * constructor hooks sound failures to the error log; the other methods each turn one engine
 * request into a platform call, converting text or paths on the way. None of them keeps state of
 * its own between calls.
 */
#include "engine/main/QtAppPlatform.h"

#include <QDesktopServices>
#include <QUrl>

#include "engine/ErrLog.h"
#include "platform/HostPath.h"
#include "platform/SystemProbe.h"
#include "platform/TextCodec.h"
#include "platform/qt/GameMessageBox.h"
#include "platform/qt/GameWindowFactory.h"
#include "platform/qt/InstanceLock.h"

namespace kuv {

CQtAppPlatform::CQtAppPlatform()
{
    // A sound device that does not open again after a rest leaves only a line here; the next
    // sound tries again.
    m_audio.SetFailureLog([](const std::string& reason) {
        // The reason comes in the system's text encoding and is converted to CP932 for the log.
        // The temporary string lives until the call returns, which keeps the pointer valid.
        WriteErrLog("CSdlAudioOutput::Run(){ the sound device did not open again: %s }\n",
                    plat::SystemTextToCp932(reason).c_str());
    });
}

std::unique_ptr<plat::IInstanceLock> CQtAppPlatform::CreateInstanceLock(const std::string& title,
                                                                        std::function<void()> onActivate)
{
    return std::make_unique<plat::CInstanceLock>(title, std::move(onActivate));
}

AppWindowParts CQtAppPlatform::CreateWindow(const std::string& title, int32_t width, int32_t height,
                                            const std::vector<plat::MenuEntry>& menu,
                                            const std::vector<plat::Accelerator>& accelerators,
                                            plat::IWindowEvents* events)
{
    plat::GameWindowParts made = plat::CreateGameWindow(title, width, height, menu, accelerators, events);
    AppWindowParts parts;
    // Only the window is moved out of the result; the three fields after it are copied.
    parts.window = std::move(made.window);
    parts.inputMethod = made.inputMethod;
    parts.cursor = made.cursor;
    parts.held = made.held;
    return parts;
}

int CQtAppPlatform::MessageBox(const char* text, const char* caption, int type)
{
    std::string captionUtf8;
    // A null caption becomes an empty one here. The message text is passed on unconverted, unlike
    // the caption.
    plat::Cp932ToUtf8(caption != nullptr ? caption : "", captionUtf8);
    return plat::ShowGameMessageBox(nullptr, QString::fromStdString(captionUtf8), text, type);
}

bool CQtAppPlatform::OpenDocument(const char* logicalPath)
{
    std::string host;
    if (logicalPath == nullptr || !plat::ResolvePath(logicalPath, host)) return false;
    // fromLocalFile escapes characters such as '#' or '%', which would otherwise be parsed as
    // parts of a URL.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(host)));
}

}  // namespace kuv
