#pragma once
// The game's pinned look: fonts shipped in the game directory, the palette, every colour the
// windows use (named in colours.h) and the glow of a drawn button, so that nothing depends on the
// desktop theme.

#include "platform/qt/colours.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <utility>

class QApplication;
class QPainter;

namespace vortelia::look {

// Loads the fonts of the game directory's "fonts" folder; false if none could be loaded.
bool loadFonts(const QString& fontsDir);
// Application palette, default font, style and, where the program carries the artwork, the window
// icon.
void apply(QApplication& app);

// Gives the widget its own colours for the given palette roles.
void setColours(QWidget& widget, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours);

// The default UI font (8-point sans-serif) and its kin.
QFont uiFont();
QFont sansFont(int pixelSize);
QFont serifFont(int pixelSize);

// The program icon: its pixel drawings at 16, 24 and 32 pixels, the SVG at 48 and 96; apply() makes
// it every window's.
QIcon programIcon();
// A picture of the program's resources rendered for the widget's device pixel ratio.
QPixmap picture(const QString& resource, QSize size, qreal devicePixelRatio);

// A window's background picture, drawn from its top-left corner, re-rendered when the window
// moves to a screen with another device pixel ratio.
class Backdrop {
public:
    Backdrop(QString resource, QSize size) : resource_(std::move(resource)), size_(size) {}
    void paint(QWidget& window);
    // Draws the picture with its top-left corner at `at`, rendered for `ratio`.
    void paint(QPainter& painter, QPoint at, qreal ratio);
    // Another picture of the same size; rendered on the next paint.
    void setResource(const QString& resource);
    const QString& resource() const { return resource_; }
    // Forgets the rendered picture of a window that is hidden for good; the next paint renders
    // it again.
    void release() { pixmap_ = QPixmap(); }

private:
    QString resource_;
    QSize size_;
    QPixmap pixmap_;
};

// The look of a drawn button under its transparent hot spot: nothing at rest, a soft glow while
// the pointer is over it, a brighter, inset glow while it is held down.
enum class ButtonState { Rest, Hover, Down };
void paintButtonState(QPainter& painter, QRectF rect, ButtonState state, qreal radius = 6);

// A fixed-size top-level window with the game's caption, a close button and no
// maximise button.
void setupWindow(QWidget& window, const QString& title, QSize clientSize);
// Centres a window's whole frame on its screen's available area, now and again once the window
// manager has put its frame around it (the frame is unknown before the window is first shown).
void centre(QWidget& window);
// Gives back the window-system resources of a hidden top-level window: its native window and the
// backing store of its size. Showing the window again makes new ones.
void releaseHidden(QWidget& window);
// Where a window's frame goes so that the frame, of the client size and frame margins given,
// is centred on the available area; a frame wider or taller than the area starts at its left or
// top edge, so that the title bar stays on the screen.
QPoint centredFramePosition(const QRect& available, QSize clientSize, const QMargins& frame);

} // namespace vortelia::look
