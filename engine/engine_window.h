#pragma once
// The quest screen's window: draws the quest's scene and forwards the player's pointer moves,
// clicks, keys and close requests to it.

#include "engine/quest.h"
#include "platform/qt/hot_spot.h"
#include "platform/qt/look.h"
#include "platform/services.h"

#include <QSet>
#include <QWidget>

#include <array>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPainter;

namespace vortelia {

class Announcer;
class KeyboardPlay;
class Picture;
class TextPane;

// The quest screen's console key: the numeric keypad's separator, whatever the modifiers.
bool isConsoleKey(const QKeyEvent& event);

class Engine : public QWidget {
    Q_OBJECT
public:
    Engine(Quest& quest, const Services& services);

    TextPane* storyPanel() const { return storyPanel_; }
    QLabel* choiceSlot(int slot) const { return slots_[slot]; }
    QLabel* flagHolder(Flag flag) const { return flagHolders_[static_cast<size_t>(flag)]; }
    // Null until the story first shows it.
    QLineEdit* answerBox() const { return answerBox_; }
    // The illustration of the place the passage is in, shown on the left panel and named by what
    // it shows.
    Picture* placePicture() const { return place_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void showSlots();
    void showColours();
    void showFlags();
    void showAnswerBox();
    void tellWhatTheAnswerBoxWants(Qt::FocusReason reason);
    // What a screen reader says when a scene is up: the passage, its choices, the answer box;
    // `whole` reads the passage whole even when it has been heard before.
    QString sceneSpeech(bool whole = false) const;
    // With a screen reader on: the digits take a choice, F5 reads the scene again.
    bool playKey(const QKeyEvent& event);
    void choose(int slot);
    void paintChoiceRows(QPainter& painter);

    Quest& quest_;
    const Services& services_;
    TextPane* storyPanel_;
    std::array<HotSpot*, 3> slots_;
    std::array<QLabel*, 3> flagHolders_;
    QLineEdit* answerBox_ = nullptr;
    QLabel* answerCaption_ = nullptr;
    Announcer* announcer_;
    QString announcedStory_;     // the passage a screen reader was last given
    QSet<QString> heardStories_; // every passage a screen reader took and the player moved on from
    KeyboardPlay* keys_;
    QString clickedCaption_; // the caption of the choice just clicked, until its scene is up
    bool refused_ = false;   // the answer box's frame tells of a word that did not open the way
    look::Backdrop backdrop_{QStringLiteral(":/art/quest_background.svg"), QSize(800, 600)};
    Picture* place_;
};

} // namespace vortelia
