#include "platform/qt/curtain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace vortelia {

Curtain::Curtain() {
    lifting_.setSingleShot(true);
    connect(&lifting_, &QTimer::timeout, this, &Curtain::lift);
}

Curtain::~Curtain() {
    lift();
}

void Curtain::Picture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(QRect(QPoint(0, 0), size()), shot_);
}

void Curtain::cover(const QWidget& window) {
    lift();
    QScreen* screen = window.screen();
    if (!screen || !window.isVisible() || window.isMinimized())
        return;
    // What the player sees of the window, its frame included, as the screen shows it.
    const QRect frame = window.frameGeometry();
    const QPoint onScreen = frame.topLeft() - screen->geometry().topLeft();
    QPixmap shot = screen->grabWindow(0, onScreen.x(), onScreen.y(), frame.width(), frame.height());
    if (shot.isNull())
        return;
    picture_ = std::make_unique<Picture>(std::move(shot));
    picture_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
                       Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    picture_->setScreen(screen);
    picture_->setGeometry(frame);
    // Below the window it covers, so that it shows only once that window has gone; any window that
    // comes after it lies above it. Until it paints, the window system leaves the pixels it covers
    // as they were.
    picture_->create();
    picture_->lower();
    picture_->setVisible(true);
    picture_->lower();
    covered_ = &window;
    QCoreApplication::instance()->installEventFilter(this);
    // The next screen's first paint may take a few frames; none may come at all when a switch fails.
    lifting_.start(1000);
}

bool Curtain::eventFilter(QObject* watched, QEvent* event) {
    // Another window of the game has painted: down once the event loop is back, after the frame
    // has gone to the window system. The curtain lies below that window, so the moment is not
    // critical.
    if (event->type() == QEvent::Paint && watched != covered_ && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
        lifting_.start(0);
    return QObject::eventFilter(watched, event);
}

void Curtain::lift() {
    if (!picture_)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    lifting_.stop();
    covered_ = nullptr;
    picture_.reset();
}

} // namespace vortelia
