#include "shell/menu.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/hot_spot.h"
#include "platform/qt/keyboard_play.h"
#include "platform/qt/qt_host.h"
#include "shell/splash.h"

#include <QCloseEvent>
#include <QPainter>

namespace vortelia {

Game::Game(const Services& services) {
    look::setupWindow(*this, gameTitle(), QSize(799, 593));
    // The window holds the focus itself, so that a screen reader says which screen has come.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleDescription(QStringLiteral("Главное меню"));
    start_ = new HotSpot(this, "Label3", QRect(536, 216, 241, 41), QStringLiteral("Запуск"));
    info_ = new HotSpot(this, "Label2", QRect(536, 296, 241, 49), QStringLiteral("Инфо"));
    // The picture draws «Инфо» as tall as the other two buttons, centred in its taller hot spot.
    info_->setDrawnButton(QRect(536, 300, 241, 41));
    exit_ = new HotSpot(this, "Label1", QRect(536, 384, 241, 41), QStringLiteral("Выход"));
    connect(start_, &HotSpot::clicked, this, &Game::startClicked);
    connect(info_, &HotSpot::clicked, this, &Game::infoClicked);
    connect(exit_, &HotSpot::clicked, this, &Game::exitClicked);
    announcer_ = new Announcer(this);
    new KeyboardPlay(this, {start_, info_, exit_});

    services.arrow.install();
    services.sound.execute(QStringLiteral("play sound\\menu.mp3"));
}

void Game::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    backdrop_.paint(painter, QPoint(0, 0), devicePixelRatioF());
    paintButtonStates(painter, {start_, info_, exit_}, 4);
}

void Game::closeEvent(QCloseEvent* event) {
    refusePlayersClose(*event, *announcer_, QStringLiteral("Из меню выходят кнопкой «Выход»."));
}

} // namespace vortelia
