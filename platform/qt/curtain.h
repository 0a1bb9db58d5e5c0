#pragma once
// A still picture of a screen, kept where the screen was while the game switches to the next one.
// The window system shows nothing of its own between the hiding of one window and the first paint
// of the next: without it the player would see the desktop, or a window not drawn yet, for a frame
// or more. It lies below every other window and takes no input; which window the game shows, and
// when, is not changed by it.

#include <QObject>
#include <QPixmap>
#include <QRasterWindow>
#include <QTimer>

#include <memory>

class QWidget;

namespace vortelia {

class Curtain : public QObject {
public:
    Curtain();
    ~Curtain() override;

    // Puts the curtain up over the window, frame included, as it is on screen now; it comes down
    // once another window of the game has painted, or after a second. A window that is not on
    // screen, or a screen that cannot be read, gets no curtain.
    void cover(const QWidget& window);
    bool isUp() const { return picture_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Picture : public QRasterWindow {
    public:
        explicit Picture(QPixmap shot) : shot_(std::move(shot)) {}

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        QPixmap shot_;
    };

    void lift();

    std::unique_ptr<Picture> picture_;
    const QWidget* covered_ = nullptr;
    QTimer lifting_;
};

} // namespace vortelia
