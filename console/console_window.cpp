#include "console/console_window.h"

#include "console/catalogue.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/hot_spot.h"
#include "platform/qt/keyboard_play.h"
#include "platform/qt/picture.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/text_pane.h"
#include "session/closing.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <iterator>
#include <tuple>

namespace vortelia {
namespace {

struct PictureSlotPlace {
    const char* name;
    const char* resource;
    QRect geometry;
    const char* description;
};

const PictureSlotPlace picturePlaces[] = {
    {"Image1",
     ":/art/console_universe.svg",
     {456, 456, 300, 107},
     "Набросок в тетради в клетку: воронка с точкой начала и россыпью галактик, подпись «наша Вселенная»"},
    {"Image2",
     ":/art/console_equation.svg",
     {456, 464, 300, 91},
     "Листок в клетку: «уравнение времени», формула по частям, на полях обведено «№ 478»"},
    {"Image3",
     ":/art/console_portrait.svg",
     {552, 480, 100, 75},
     "Старая фотография: мужчина в тёмном пиджаке, в петлице веточка мирта"},
    {"Image4",
     ":/art/console_stranger.svg",
     {528, 456, 150, 113},
     "Размытая фотография: тёмная комната, смутная фигура, на месте глаз две светлые точки"},
};

TextPane* makePane(QWidget* parent, const char* name, QRect geometry, const QColor& colour,
                   const QString& description) {
    auto* pane = new TextPane(parent);
    pane->setObjectName(QLatin1String(name));
    pane->setGeometry(geometry);
    pane->setAttribute(Qt::WA_TranslucentBackground);
    pane->setFont(look::uiFont());
    look::setColours(*pane, {{QPalette::WindowText, colour}});
    pane->setAccessibleDescription(description);
    return pane;
}

} // namespace

BLNC::BLNC(const Services& services) : services_(services) {
    look::setupWindow(*this, gameTitle() + QStringLiteral(": консоль управления AI Voriva VUR"),
                      QSize(797, 591));

    log_ = makePane(this, "Con", QRect(32, 72, 377, 345), look::logText, QStringLiteral("Журнал консоли"));
    log_->setPaneText(console_.log());
    document_ =
        makePane(this, "Texcon", QRect(440, 72, 337, 345), look::highlight, QStringLiteral("Документ"));
    // A picture's bytes printed as text, which a screen reader would spell out letter by letter.
    const QString noise = QString::fromUtf16(catalogue::fotoCommandSee);
    document_->setUnreadable(noise, catalogue::spoken(noise));

    // After the panes: a screen reader reads the log, the document, then the command line.
    input_ = new QLineEdit(this);
    input_->setObjectName(QStringLiteral("Text"));
    input_->setGeometry(32, 448, 305, 23);
    input_->setFrame(false);
    input_->setFont(look::sansFont(16));
    input_->setAccessibleName(QStringLiteral("Команда"));
    // Said with the line when the console comes: what to do here, which the screen shows no word of.
    input_->setAccessibleDescription(QStringLiteral("Напечатай команду, затем Tab и Enter: кнопка «Пуск»."));
    leaveKeypadToScreenReader(*input_);
    // Enter does nothing here, which a player who cannot see the screen cannot tell.
    connect(input_, &QLineEdit::returnPressed, this, [this] {
        announcer_->announce(QStringLiteral("Команды запускает кнопка «Пуск»: Tab, затем Enter."));
    });
    look::setColours(*input_, {{QPalette::Base, look::inputBack}, {QPalette::Text, look::inputText}});

    // Made after the log pane, whose top-right corner the knob's hot spot overlaps.
    clearSpot_ = new HotSpot(this, "Label1", QRect(392, 64, 25, 25), QStringLiteral("Очистить"));
    runSpot_ = new HotSpot(this, "Label3", QRect(344, 440, 73, 41), QStringLiteral("Пуск"));
    connect(clearSpot_, &HotSpot::clicked, this, &BLNC::clearLog);
    connect(runSpot_, &HotSpot::clicked, this, &BLNC::runInput);

    announcer_ = new Announcer(this);
    // «Пуск» is one Tab away from the command line.
    new KeyboardPlay(this, {input_, runSpot_, clearSpot_});
    // A screen reader's click on a pane or a picture says what it is, where nothing else would.
    log_->installEventFilter(this);
    document_->installEventFilter(this);
    input_->setFocus();
}

void BLNC::showPicture(int slot) {
    static_assert(std::size(picturePlaces) == std::tuple_size_v<decltype(pictures_)>,
                  "one place for each picture slot");
    for (size_t i = 0; i < pictures_.size(); ++i) {
        const bool shown = slot == static_cast<int>(i) + 1;
        // Made when first shown: a screen reader that met a picture hidden would not learn that it shows.
        if (shown && !pictures_[i]) {
            const PictureSlotPlace& place = picturePlaces[i];
            pictures_[i] = new Picture(this, place.name, QLatin1String(place.resource), place.geometry,
                                       QString::fromUtf8(place.description));
            pictures_[i]->installEventFilter(this);
        }
        if (pictures_[i])
            pictures_[i]->setVisible(shown);
    }
}

void BLNC::runInput() {
    if (ended_)
        return;
    runHandler(services_.program, services_.report, [&] {
        const qsizetype before = console_.log().size();
        const bool ends = console_.run(input_->text());
        // With a screen reader, back to the command line, its command chosen to be typed over or run
        // again; said before the reply, which it would otherwise cut short.
        if (screenReaderOn() && !ends) {
            input_->setFocus(Qt::OtherFocusReason);
            input_->selectAll();
        }
        // Every row appends at least CR LF: an unchanged log means no row matched. The screen stays
        // as it was; a screen reader's player is told, who could not see that nothing came.
        if (console_.log().size() == before) {
            announcer_->announce(QStringLiteral("Консоль не ответила."));
            return;
        }
        log_->appendPaneText(QStringView(console_.log()).sliced(before));
        if (console_.document() != shownDocument_) {
            shownDocument_ = console_.document();
            document_->setPaneText(shownDocument_);
        }
        showPicture(console_.picture());
        if (ends) {
            ended_ = true;
            endAfterFarewell();
            return;
        }
        // The reply, the document and its picture, read out at once: the newest replies may lie
        // below the log pane's bottom edge.
        QString speech = QStringView(console_.log()).sliced(before).trimmed().toString();
        if (!console_.document().isEmpty())
            speech += QLatin1Char('\n') + catalogue::spoken(console_.document());
        if (console_.picture() > 0)
            speech +=
                QLatin1Char('\n') + QString::fromUtf8(picturePlaces[console_.picture() - 1].description);
        announcer_->announce(speech.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                 .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    });
}

void BLNC::endAfterFarewell() {
    if (!screenReaderOn()) {
        services_.program.end(0);
        return;
    }
    // A screen reader reads the farewell from the window; a program gone at once would leave the
    // player with nothing said. The window stays as it is, deaf to clicks, until it has been said.
    announcer_->announce(console_.document() + QStringLiteral("\nИгра окончена."));
    constexpr int farewellMs = 2500;
    QTimer::singleShot(farewellMs, this, [this] {
        if (!services_.program.ending())
            services_.program.end(0);
    });
}

void BLNC::clearLog() {
    if (ended_)
        return;
    console_.clear();
    log_->setPaneText(console_.log());
    announcer_->announce(QStringLiteral("Журнал очищен."));
}

bool BLNC::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease || !screenReaderOn())
        return false;
    if (watched == document_ && !shownDocument_.isEmpty())
        announcer_->announce(QStringLiteral("Документ.\n") + catalogue::spoken(shownDocument_));
    else if (auto* widget = qobject_cast<QWidget*>(watched))
        announcer_->announce(widget->accessibleDescription().isEmpty() ? widget->accessibleName()
                                                                       : widget->accessibleDescription());
    return false;
}

void BLNC::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    backdrop_.paint(painter, QPoint(0, 0), devicePixelRatioF());
    paintButtonStates(painter, {runSpot_}, 4);
    // The clear knob is round.
    paintButtonStates(painter, {clearSpot_}, 12.5);
}

void BLNC::closeEvent(QCloseEvent* event) {
    event->accept();
    if (!ended_)
        runClosingSequence(services_, FlagReset::Yes);
    else if (!services_.program.ending())
        services_.program.end(0); // closed while the farewell is said: the end comes now
}

} // namespace vortelia
