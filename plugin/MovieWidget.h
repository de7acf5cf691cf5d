// The movie's child widget on the game surface: shows the frames libmpv renders into its own
// pixel buffer, passes left-button input and pointer moves on to the surface and keeps the other
// buttons and the wheel from the game. Used on the GUI thread only.
#pragma once

#include <cstdint>

#include <QImage>
#include <QWidget>

struct mpv_render_context;

namespace vidplay {

class CMovieWidget : public QWidget {
public:
    explicit CMovieWidget(QWidget* parent);
    ~CMovieWidget() override;
    CMovieWidget(const CMovieWidget&) = delete;
    CMovieWidget& operator=(const CMovieWidget&) = delete;

    // Renders libmpv's current frame at the widget's size and repaints. Nothing without a size.
    void RenderFrame(mpv_render_context* render);
    const QImage& Frame() const { return m_frame; }
    // Frames rendered so far.
    uint64_t RenderCount() const { return m_renderCount; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Reallocate();
    void FreePixels();

    uint8_t* m_pixels = nullptr;   // 64-byte aligned, as the software renderer prefers
    size_t m_stride = 0;
    QImage m_frame;                // wraps m_pixels
    uint64_t m_renderCount = 0;
};

}  // namespace vidplay
