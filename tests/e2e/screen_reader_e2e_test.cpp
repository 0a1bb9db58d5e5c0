// A blind player plays the real game with the Orca screen reader on a private desktop: every key is
// one of Orca's commands or typed text, and the player goes on only by what Orca says. Orca's flat
// review finds a line of the window and clicks it (KP_Subtract enters and leaves it,
// Insert+KP_Page_Up goes to its last line, KP_Home to the line above, Insert+KP_Divide brings the
// pointer to what it is on and KP_Divide clicks).

#include "e2e/e2e_support.h"
#include "support/screen_reader.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <utility>

using namespace vortelia::testing;
using namespace std::chrono_literals;

namespace {

class BlindPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktop.failure().isEmpty())
            GTEST_SKIP() << "no screen reader: " << desktop.failure().toStdString();
        heard = static_cast<int>(desktop.utterances().size());
        game.setProcessEnvironment(desktop.environment());
        game.setWorkingDirectory(copy.root());
        game.start(copy.path(program()), {});
        ASSERT_TRUE(game.waitForStarted(10000));
    }
    // The program the player starts.
    virtual QString program() const { return QStringLiteral("game"); }
    void TearDown() override {
        if (HasFailure())
            std::fprintf(stderr, "Orca said:\n%s\n",
                         qPrintable(desktop.utterances().join(QStringLiteral("\n---\n"))));
        killAll(copy.path(QStringLiteral("game")));
    }

    // Waits until Orca says something that contains the text; what it said.
    QString hear(const QString& text, std::chrono::milliseconds timeout = 20s) {
        const int at = desktop.waitToHear(text, heard, timeout);
        if (at < 0) {
            ADD_FAILURE() << "Orca never said " << text.toStdString();
            return {};
        }
        heard = at + 1;
        return desktop.utterances().at(at);
    }
    // Presses the player's keys, counting each.
    void key(const QString& keys_) {
        keys += static_cast<int>(keys_.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
        desktop.press(keys_);
    }
    // Presses Orca's keys and returns the last of the `count` things it then says.
    QString press(const QString& keys, int count = 1) {
        desktop.press(keys);
        const int at = desktop.waitToHear(QString(), heard + count - 1, 10s);
        if (at < 0) {
            ADD_FAILURE() << "Orca said less than " << count << " after " << keys.toStdString();
            return {};
        }
        heard = at + 1;
        return desktop.utterances().at(at);
    }
    // Enters flat review, which says that it does and then the line it is on: still in it after a
    // click on the same screen, the player leaves it first, so that it reads the screen anew.
    bool enterFlatReview() {
        desktop.press(QStringLiteral("KP_Subtract"));
        const int at = desktop.waitToHear(QStringLiteral(" flat review."), heard, 10s);
        if (at < 0) {
            ADD_FAILURE() << "flat review did not answer";
            return false;
        }
        heard = at + 1;
        if (desktop.utterances().at(at).contains(QStringLiteral("Leaving")))
            return enterFlatReview();
        // Then the line it is on.
        const int line = desktop.waitToHear(QString(), heard, 10s);
        heard = line + 1;
        return line >= 0;
    }
    // In flat review, from the window's last line upwards (or its first line downwards) to the
    // line that says `name`, along it to the item that says it, and a click on it.
    enum class From { Bottom, Top };
    // `role` is how Orca names the kind of item.
    bool choose(const QString& name, From from = From::Bottom,
                const QString& role = QStringLiteral("push button")) {
        if (!enterFlatReview())
            return false;
        const bool up = from == From::Bottom;
        QString line = press(up ? QStringLiteral("Insert+KP_Page_Up") : QStringLiteral("Insert+KP_Home"));
        bool atEnd = up; // the last line is entered at its end, any other at its start
        // The name as a whole: "1 час" is no item of "11 часов".
        const QRegularExpression item(
            QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(name)));
        for (int lines = 0; !item.match(line).hasMatch(); ++lines) {
            if (lines == 12 || line.isEmpty()) {
                ADD_FAILURE() << "no line says " << name.toStdString();
                return false;
            }
            line = press(up ? QStringLiteral("KP_Home") : QStringLiteral("KP_Page_Up"));
            atEnd = false;
        }
        // Several items on the line: item by item to the one that is the name's.
        for (int step = 0; line.trimmed() != name; ++step) {
            if (step == 6) {
                ADD_FAILURE() << "no item of " << line.toStdString() << " is " << name.toStdString();
                return false;
            }
            if (step > 0)
                press(atEnd ? QStringLiteral("KP_Left") : QStringLiteral("KP_Right"));
            if (press(QStringLiteral("Insert+KP_Begin")).contains(QLatin1Char(' ') + role))
                break;
        }
        // A player's pace, not a wait for the game: two clicks on one place within the double-click
        // time are a double click, which the game takes as one click.
        const qint64 sinceLast = lastClick.isValid() ? lastClick.elapsed() : doubleClickTime;
        if (sinceLast < doubleClickTime)
            QThread::msleep(static_cast<unsigned long>(doubleClickTime - sinceLast));
        // The pointer goes to the item first (Insert+KP_Divide): Orca checks that its click moved the
        // pointer, and on a busy machine may look before the move is through and click once more.
        desktop.press(QStringLiteral("Insert+KP_Divide"));
        desktop.press(QStringLiteral("KP_Divide"));
        lastClick.start();
        return true;
    }
    // From the menu through the prologue to the first scene, heard whole.
    void toTheFirstScene() {
        hear(QStringLiteral("Главное меню"), 30s);
        hear(QStringLiteral("Запуск"));
        key(QStringLiteral("Return"));
        ASSERT_FALSE(hear(QStringLiteral("Начать игру.")).isEmpty());
        key(QStringLiteral("Return"));
        hear(QStringLiteral("Квест."));
        ASSERT_FALSE(hear(QStringLiteral("Варианты.")).isEmpty());
    }
    // What Orca says when the window comes or the scene changes: the last of `count` utterances.
    void expect(const QStringList& said) {
        for (const QString& text : said)
            hear(text);
    }

    ScreenReaderDesktop desktop;
    GameCopy copy;
    QProcess game;
    int heard = 0;
    int keys = 0; // the player's keystrokes, for the count of keys per choice
    QElapsedTimer lastClick;
    static constexpr qint64 doubleClickTime = 500; // Qt's 400 ms, and some to spare
};

} // namespace

// The whole road with the keyboard alone: the menu and About, the prologue, the quest by the shortest
// road to the password, each choice by its digit, the word and its button, then the console's help,
// a listing, a document with its picture and the end command. Every new passage is heard whole,
// once, after the control in focus, and nothing the game does cuts it short.
TEST_F(BlindPlayer, PlaysTheRoadToTheConsoleWithTheKeyboardAlone) {
    hear(QStringLiteral("Главное меню"), 30s);
    hear(QStringLiteral("Запуск"));
    key(QStringLiteral("Tab"));
    hear(QStringLiteral("Инфо"));
    key(QStringLiteral("Return"));
    hear(QStringLiteral("Инфо read only text"));
    hear(QStringLiteral("ОБ ИГРЕ.")); // the caret's line
    key(QStringLiteral("Tab"));
    hear(QStringLiteral("Назад"));
    key(QStringLiteral("Return"));
    hear(QStringLiteral("Главное меню"));
    hear(QStringLiteral("Запуск"));
    key(QStringLiteral("Return"));
    hear(QStringLiteral("Начать игру"));
    // The prologue read out, then the first passage with its choices.
    EXPECT_TRUE(hear(QStringLiteral("notification ")).endsWith(QStringLiteral("\nНачать игру.")));
    key(QStringLiteral("Return"));
    EXPECT_TRUE(hear(QStringLiteral("notification "))
                    .endsWith(QStringLiteral(
                        "\nВарианты. 1: Виртуальный ресторан. 2: Подводный мир. 3: Остров Сокровищ.")));
    // Once: the window's arrival says its name alone, not the scene a second time.
    EXPECT_EQ(desktop.utterances().filter(QStringLiteral("Варианты. 1: Виртуальный ресторан.")).size(), 1);
    const char* road[] = {
        "Подводный мир",
        "Уйти",
        "Ответить",
        "Закрыть",
        "Далее",
        "Виртуал Сити",
        "Войти в главное меню",
        "Виртуал банк",
        "104 черта 8",
        "Далее, страница 2",
        "Далее, страница 3",
        "Далее, страница 4",
        "Далее, страница 5",
        "Планетарий",
        "Ввести код карты 8031",
        "Вернуться домой",
        "Прочесть сообщения",
        "Закрыть меню контроллера",
        "Ехать",
        "Оторваться",
        "Далее",
        "Войти в здание",
        "1 час",
        "Киберкресло",
        "Хост 46",
        "14 слов",
        "Дом у дороги",
        "Далее",
        "Ехать на Ивин роуч 47",
        "Нет",
    };
    static const QRegularExpression page(QStringLiteral("страница (\\d)"));
    bool onAPage = false;
    QString scene = desktop.utterances().filter(QStringLiteral("Варианты.")).last();
    const int keysBefore = keys;
    for (const char* choice : road) {
        SCOPED_TRACE(choice);
        const QString name = QString::fromUtf8(choice);
        // The digit the scene said the choice goes by.
        const QRegularExpressionMatch digit =
            QRegularExpression(QStringLiteral("(\\d): %1(\\.|\\n)").arg(QRegularExpression::escape(name)))
                .match(scene);
        ASSERT_TRUE(digit.hasMatch()) << "no digit for it in " << scene.toStdString();
        const int before = static_cast<int>(desktop.utterances().size());
        key(digit.captured(1));
        scene = hear(QStringLiteral("Варианты."));
        ASSERT_FALSE(scene.isEmpty());
        // The focus, where the player goes on, is said before the scene, not after it.
        const QStringList said = desktop.utterances().mid(before);
        EXPECT_TRUE(said.last().contains(QStringLiteral("Варианты.")))
            << said.join(QStringLiteral(" | ")).toStdString();
        const QRegularExpressionMatch turned = page.match(name);
        const bool fromAPage = std::exchange(onAPage, turned.hasMatch());
        if (turned.hasMatch() && fromAPage) {
            EXPECT_TRUE(scene.startsWith(
                QStringLiteral("notification Страница %1.\nВарианты.").arg(turned.captured(1))))
                << scene.toStdString();
        } else {
            EXPECT_TRUE(scene.startsWith(QStringLiteral("notification Выбрано: %1.\n").arg(name)))
                << scene.toStdString();
        }
    }
    const int choiceKeys = keys - keysBefore;
    // The word: the box has the focus; Tab leads to its button.
    EXPECT_TRUE(scene.endsWith(QStringLiteral("Поле «Пароль»."))) << scene.toStdString();
    desktop.type(QStringLiteral("mirt"));
    key(QStringLiteral("Tab"));
    hear(QStringLiteral("Enter parol, ввести пароль"));
    key(QStringLiteral("Return"));
    hear(QStringLiteral("консоль управления AI Voriva VUR"));
    hear(QStringLiteral("Команда text"));
    // Each command: typed over the last, Tab to «Пуск», Enter; the reply is heard whole.
    const int consoleKeysBefore = keys;
    const struct {
        const char* command;
        const char* reply;
    } commands[] = {
        {"help", "notification >command^help"},
        {"command^vie<diec/Quennic", "notification >-|my_foto.see]"},
        {"command^diec<my_foto.see",
         "notification >file open\nCommentary to file: это типо я...\nСтарая фотография"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.command);
        desktop.type(QString::fromUtf8(command.command));
        key(QStringLiteral("Tab"));
        hear(QStringLiteral("Пуск"));
        key(QStringLiteral("Return"));
        EXPECT_TRUE(hear(QStringLiteral("notification")).startsWith(QString::fromUtf8(command.reply)));
    }
    const int consoleKeys = keys - consoleKeysBefore;
    desktop.type(QStringLiteral("command^end<consol"));
    key(QStringLiteral("Tab Return"));
    hear(QStringLiteral("notification Good By!\nИгра окончена."));
    ASSERT_TRUE(game.waitForFinished(10000));
    EXPECT_EQ(game.exitCode(), 0);
    std::printf("keys per choice: %.2f (%d for %zu choices); keys per console command: %.2f\n",
                double(choiceKeys) / std::size(road), choiceKeys, std::size(road),
                double(consoleKeys) / std::size(commands));
    // Every passage heard whole once: no scene's words came twice but where the player asked.
    QStringList scenes = desktop.utterances().filter(QStringLiteral("notification Выбрано: "));
    for (const QString& heardScene : scenes)
        EXPECT_EQ(desktop.utterances().filter(heardScene).size(), 1) << heardScene.toStdString();
}

// F5 reads the scene again, F8 and the game-over screen.
TEST_F(BlindPlayer, HearsTheSceneAgainTheEndingAndTheGameOverScreen) {
    ASSERT_NO_FATAL_FAILURE(toTheFirstScene());
    key(QStringLiteral("F5"));
    EXPECT_TRUE(
        hear(QStringLiteral("notification Мягкий щелчок")).endsWith(QStringLiteral("3: Остров Сокровищ.")));
    key(QStringLiteral("F8"));
    EXPECT_TRUE(hear(QStringLiteral("notification")).endsWith(QStringLiteral("Варианты. 1: Конец.")));
    key(QStringLiteral("1"));
    hear(QStringLiteral("Game Over frame"));
    hear(QStringLiteral("Конец игры. Чтобы выйти, закрой окно: Alt+F4."));
}

// The console key from the first scene, Enter in the command line, and the end command's farewell.
TEST_F(BlindPlayer, HearsTheConsoleSayGoodByeBeforeTheGameEnds) {
    ASSERT_NO_FATAL_FAILURE(toTheFirstScene());
    desktop.press(QStringLiteral("KP_Separator"));
    hear(QStringLiteral("консоль управления AI Voriva VUR"));
    hear(QStringLiteral("Команда text"));
    hear(QStringLiteral("Напечатай команду, затем Tab и Enter: кнопка «Пуск»."));
    desktop.type(QStringLiteral("command^end<consol"));
    key(QStringLiteral("Return")); // runs nothing, and says what does
    hear(QStringLiteral("notification Команды запускает кнопка «Пуск»: Tab, затем Enter."));
    key(QStringLiteral("Tab Return"));
    // Said before the game goes, which it then does on its own, the story flags kept.
    hear(QStringLiteral("notification Good By!\nИгра окончена."));
    ASSERT_TRUE(game.waitForFinished(10000));
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
}

// Orca's own click in flat review still takes the choice it is on, once: slot 1 after slot 1 on
// the main line, where a second choice would skip a scene.
TEST_F(BlindPlayer, AFlatReviewClickTakesTheChoiceItIsOnOnce) {
    ASSERT_NO_FATAL_FAILURE(toTheFirstScene());
    ASSERT_TRUE(choose(QStringLiteral("Подводный мир")));
    EXPECT_TRUE(
        hear(QStringLiteral("Варианты.")).startsWith(QStringLiteral("notification Выбрано: Подводный мир.")));
    ASSERT_TRUE(choose(QStringLiteral("Уйти")));
    EXPECT_TRUE(hear(QStringLiteral("Варианты.")).startsWith(QStringLiteral("notification Выбрано: Уйти.")));
    ASSERT_TRUE(choose(QStringLiteral("Ответить")));
    EXPECT_TRUE(
        hear(QStringLiteral("Варианты.")).startsWith(QStringLiteral("notification Выбрано: Ответить.")));
    EXPECT_EQ(desktop.utterances().filter(QStringLiteral("notification Выбрано: ")).size(), 3)
        << "a choice the player never made was taken";
}

// Started from the launcher, which says what it is doing for its three seconds.
class BlindPlayerAtTheLauncher : public BlindPlayer {
protected:
    QString program() const override { return QStringLiteral("Prelaunch"); }
};

TEST_F(BlindPlayerAtTheLauncher, HearsTheLauncherAndThenTheGame) {
    hear(QStringLiteral("Миры \"Vortelia\" frame"));
    hear(QStringLiteral("Запуск игры…"));
    hear(QStringLiteral("Загрузка…"));
    hear(QStringLiteral("Главное меню"), 30s);
}
