#include "support/story_walk.h"

#include <QDir>
#include <QFile>

#include <deque>
#include <set>
#include <stdexcept>

namespace vortelia::testing {

ShippedGame::ShippedGame() {
    const QString text = QDir(root()).filePath(QStringLiteral("text"));
    QDir(text).removeRecursively();
    if (!QFile::link(QStringLiteral(VORTELIA_GAME_DIR "/text"), text))
        throw std::runtime_error("cannot link the shipped texts into " + root().toStdString());
}

QString ShippedGame::flag(const char* name) const {
    return QString::fromLatin1(readBytes(QStringLiteral("engdat\\%1.gdf").arg(QLatin1String(name))))
        .trimmed();
}

Replay::Replay(const Play& play) {
    quest.open();
    for (const Step& step : play)
        click(step);
}

void Replay::click(const Step& step) {
    quest.setAnswerText(step.answer);
    quest.click(step.slot);
}

const Transition* Replay::rowFor(int slot, const QString& answer) const {
    Scene scene = quest.scene();
    scene.answerText = answer;
    scene.flags = {game.flag("b"), game.flag("c"), game.flag("bc")};
    return findTransition(choiceTable(slot), scene.choices[slot].caption, scene);
}

std::string Replay::key() const {
    std::string key;
    for (const ChoiceSlot& choice : quest.scene().choices)
        key += (choice.shown ? "+" : "-") + choice.caption.toStdString() + "|";
    key += quest.scene().answerShown ? "A" : "a";
    return key + (game.flag("b") + game.flag("c") + game.flag("bc")).toStdString();
}

namespace {

// Nothing typed, and every answer the slot's rows for this caption ask for.
QStringList answersFor(int slot, const QString& caption) {
    QStringList answers{QString()};
    for (const Transition& row : choiceTable(slot).rows) {
        if (row.when.kind == Condition::Kind::Answer && caption == QString::fromUtf8(row.caption))
            answers.append(QString::fromUtf8(row.when.value));
    }
    return answers;
}

} // namespace

Walk walkTheStory() {
    Walk walk;
    std::set<std::string> seen;
    std::deque<Play> queue{{}};
    while (!queue.empty()) {
        const Play play = std::move(queue.front());
        queue.pop_front();
        const Replay here(play);
        if (!seen.insert(here.key()).second)
            continue;
        ++walk.scenes;
        bool leads = false;
        for (int slot = 0; slot < 3; ++slot) {
            const ChoiceSlot& choice = here.quest.scene().choices[slot];
            if (!choice.shown)
                continue;
            for (const QString& answer : answersFor(slot, choice.caption)) {
                const Transition* row = here.rowFor(slot, answer);
                if (!row)
                    continue;
                leads = true;
                Play longer = play;
                longer.push_back({slot, answer});
                QString exit;
                if (row->effect == Effect::GameOver || row->effect == Effect::Console) {
                    Replay last(longer);
                    exit = last.exits.calls.empty() ? QStringLiteral("none") : last.exits.calls.front();
                } else {
                    queue.push_back(longer);
                }
                walk.choices.push_back(
                    {longer, row, static_cast<int>(row - choiceTable(slot).rows.data()), exit});
            }
        }
        if (!leads)
            walk.deadEnds.push_back(here.key());
    }
    return walk;
}

} // namespace vortelia::testing
