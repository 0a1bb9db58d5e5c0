#include "shell/about.h"

#include "platform/line_loading.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/hot_spot.h"
#include "platform/qt/keyboard_play.h"
#include "platform/qt/qt_host.h"
#include "shell/splash.h"

#include <QCloseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>

namespace vortelia {

About::About(const Services& services) : services_(services) {
    look::setupWindow(*this, gameTitle(), QSize(797, 591));
    box_ = new ReadingBox(this);
    box_->setObjectName(QStringLiteral("Text1"));
    box_->setGeometry(48, 264, 529, 297);
    // A read-only text needs no blinking caret, which Qt draws inverted (salmon on the teal); the
    // caret a screen reader follows is the box's own all the same.
    box_->setCursorWidth(0);
    box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box_->setFont(look::serifFont(11));
    // Named after the menu's button that leads here: the text's own first line is its title.
    box_->setAccessibleName(QStringLiteral("Инфо"));
    look::setColours(*box_, {{QPalette::Base, look::readmeBack}, {QPalette::Text, look::menuText}});
    // The picture draws the box's frame; the scroll bar is drawn in the same flat teal.
    box_->setFrameShape(QFrame::NoFrame);
    box_->verticalScrollBar()->setStyleSheet(
        QStringLiteral(
            "QScrollBar:vertical { background: %1; width: 12px; margin: 0; border: none; }"
            "QScrollBar::handle:vertical { background: %2; min-height: 28px; margin: 2px 3px;"
            " border-radius: 3px; }"
            "QScrollBar::handle:vertical:hover { background: %3; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(look::deepLight.name(), look::dimLight.name(), look::glowEdge.name()));

    back_ = new HotSpot(this, "Label2", QRect(592, 16, 193, 49), QStringLiteral("Назад"));
    // Clicked while the readme still loads, the rest is not wanted: the load stops at once.
    connect(back_, &HotSpot::clicked, this, [this] { leaving_ = true; });
    connect(back_, &HotSpot::clicked, this, &About::backClicked);
    announcer_ = new Announcer(this);
    new KeyboardPlay(this, {box_, back_});
    setFocusProxy(box_);
    box_->setFocus();
}

namespace {

// What the readme box holds at most: far more than anyone reads in it, yet little memory and
// layout (a million lines would take half a gigabyte and minutes). The rest is read, not shown.
constexpr qsizetype kMostCharacters = 1024 * 1024;
constexpr int kMostParagraphs = 50000;
// A paragraph is laid out whole at every change, in time that grows faster than its length: a
// longer line goes in as paragraphs of about this length, broken after a space where one is near.
constexpr qsizetype kLongestParagraph = 4000;

} // namespace

void About::open() {
    box_->clear();
    // Appended through a cursor of the document's own: the box's cursor would scroll to each line.
    QTextCursor end(box_->document());
    qsizetype characters = 0;
    int paragraphs = 0;
    loadLines(services_.files, services_.yield, QStringLiteral("text\\read.tf"), [&](const QString& line) {
        QStringView rest(line);
        do {
            if (leaving_)
                return false;
            if (characters >= kMostCharacters || paragraphs >= kMostParagraphs)
                return true;
            QStringView piece = rest.first(std::min(rest.size(), kLongestParagraph));
            if (piece.size() < rest.size()) {
                const qsizetype space = piece.lastIndexOf(u' ');
                if (space >= kLongestParagraph / 2)
                    piece = piece.first(space + 1);
                services_.yield.stayResponsive();
            }
            rest = rest.sliced(piece.size());
            end.insertText(piece.toString());
            end.insertBlock();
            characters += piece.size() + 1;
            ++paragraphs;
        } while (!rest.isEmpty());
        return true;
    });
    box_->moveCursor(QTextCursor::Start);
    box_->verticalScrollBar()->setValue(0);
}

void About::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    backdrop_.paint(painter, QPoint(0, 0), devicePixelRatioF());
    paintButtonStates(painter, {back_}, 4);
}

void About::closeEvent(QCloseEvent* event) {
    refusePlayersClose(*event, *announcer_, QStringLiteral("В меню возвращает кнопка «Назад»."));
}

} // namespace vortelia
