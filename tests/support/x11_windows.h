#pragma once
// Looking at the game's windows on a real X server from a test, and asking them to close the way a
// window manager does (WM_DELETE_WINDOW). Under a window manager, the windows are found inside
// its frames.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

struct _XDisplay;

namespace vortelia::testing {

class X11Session {
public:
    // Opens the display named, $DISPLAY by default; ok() is false without a display.
    explicit X11Session(const char* display = nullptr);
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    bool ok() const { return display_ != nullptr; }
    // The first mapped top-level window with that title (and that client size, if given), polling
    // until the deadline.
    std::optional<unsigned long> waitForWindow(const QString& title, std::chrono::milliseconds timeout,
                                               QSize size = {});
    // Whether a mapped window with that title (and size) exists now.
    bool hasWindow(const QString& title, QSize size = {});
    // Every mapped top-level window with that title now, bottom to top, with its size.
    std::vector<std::pair<unsigned long, QSize>> windows(const QString& title);
    // Sends WM_DELETE_WINDOW, as a window manager's close button does.
    void requestClose(unsigned long window);
    // Whether the window stays mapped for the whole time given (a refused close leaves it so).
    bool staysFor(unsigned long window, std::chrono::milliseconds time);
    // A real left click at a point of the window's client area.
    void click(unsigned long window, QPoint at);
    // A real key press and release, with the keyboard focus on the window. A keysym that no key
    // of the keyboard map gives is bound to a spare key first.
    void key(unsigned long window, unsigned long keysym);
    // Moves the pointer to a point of the window's client area.
    void movePointer(unsigned long window, QPoint at);
    // The size of the pointer's cursor image now, and whether it is a named (theme) cursor.
    struct CursorImage {
        QSize size;
        QString name;
    };
    CursorImage cursorImage();
    bool exists(unsigned long window);
    // The window's client area on the screen, in the root window's coordinates.
    QRect clientRect(unsigned long window);
    // Paints the desktop (the root window's background) in one colour.
    void paintDesktop(unsigned int rgb);
    // The pixels of the screen (0xRRGGBB) along the given rows, from left to right of the span.
    std::vector<unsigned int> screenRows(int left, int width, const std::vector<int>& rows);
    // The window's frame (the window itself without a window manager) in root coordinates.
    QRect frameGeometry(unsigned long window);
    // WM_CLASS: the instance and the class name.
    std::pair<QString, QString> windowClass(unsigned long window);
    QSize screenSize();
    // Whether a window manager has taken the screen (owns the WM_Sn selection).
    bool hasWindowManager();

private:
    std::optional<unsigned long> find(const QString& title, QSize size);
    std::optional<unsigned long> findBelow(unsigned long parent, const QString& title, QSize size, int depth);
    void windowsBelow(unsigned long parent, const QString& title, int depth,
                      std::vector<std::pair<unsigned long, QSize>>& found);
    ::_XDisplay* display_ = nullptr;
};

} // namespace vortelia::testing
