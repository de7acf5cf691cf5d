// The game surface: the central widget of the game window. It holds the picture (a QImage of the
// game's size in Format_RGB32, the byte order of the engine's 32-bit back buffer), paints it
// pixel for pixel in window mode or scaled to fit with black bars in full screen, and turns the
// pointer into game coordinates.
//
// Pointer positions: inside the picture they map to the game pixel under the pointer. On the
// black bars of full screen they are clamped to the nearest edge pixel, so the pointer at the top
// of the screen is at game row 0 (the engine shows the menu bar there) as it was on a display of
// the game's size. Outside the widget (only while a held button keeps sending events to it) they
// continue linearly, negative or beyond the picture, like captured pointer positions.
//
// The input method is switched off on this widget, so keys never start a conversion.
#pragma once

#include <cstdint>

#include <QImage>
#include <QWidget>

#include "platform/CursorSource.h"
#include "platform/GameWindow.h"
#include "platform/InputMethod.h"
#include "platform/qt/PictureFit.h"

namespace plat {

class CGameSurface : public QWidget, public IInputMethodWindow, public ICursorSource {
public:
    CGameSurface(int32_t width, int32_t height, IWindowEvents* events, QWidget* parent = nullptr);

    int32_t PictureWidth() const { return m_image.width(); }
    int32_t PictureHeight() const { return m_image.height(); }
    const QImage& Picture() const { return m_image; }
    const PictureFit& Fit() const { return m_fit; }

    // Window mode: the widget has exactly the picture's size. Otherwise it takes any size.
    void SetFixedToPicture(bool fixed);

    // Copies the rectangle (clipped to the back buffer and the picture) from the back buffer into
    // the picture and repaints it at once.
    void Present(const RECT& rect, const uint8_t* bits, int32_t width, int32_t height, int32_t pitch);

    // Game coordinates of a position in this widget's coordinates (see the rule above).
    POINT ToGame(const QPointF& position) const;

    // Paint events received so far (a test can see that Present painted before returning).
    int PaintCount() const { return m_paintCount; }

    // IInputMethodWindow. On Linux the input method's panel follows the focused widget's
    // input-method flag, so opening and closing the "status window" has nothing to do and
    // succeeds; detaching clears the flag on this widget and drops any pending composition.
    bool HasInputMethod() override { return true; }
    bool OpenStatusWindow() override { return true; }
    bool CloseStatusWindow() override { return true; }
    void DetachInputContext() override;

    // ICursorSource: the pointer in game coordinates; false while the widget is not on screen.
    bool GetCursorClientPos(POINT& point) override;

    // Wheel deltas of fine-grained devices (touchpads) are gathered into whole notches of 120.
    static constexpr int kWheelNotch = 120;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ForwardButton(QMouseEvent* event, bool down);

    IWindowEvents* m_events;
    QImage m_image;
    PictureFit m_fit;
    int m_wheelRest = 0;
    int m_paintCount = 0;
};

}  // namespace plat
