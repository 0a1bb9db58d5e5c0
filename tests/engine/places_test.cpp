// The place table behind the quest screen's illustrations. A picture shows what the passage beside
// it describes, on every way the story reaches that passage, and its lettering tells nothing the
// player has not read by then: no code before it is found, no address before the letter.
//
// Each place picture says what it shows in its <desc>: word beginnings separated by ";", with "/"
// between words that say the same thing ("клуб/танц; бокал"). Every passage shown with the picture
// must name each of them, and must not end it: a thing whose last mention in the passage vanishes
// («девушка исчезает») is gone from the scene the player pictures, unless the picture shows it
// going, marked with "~" ("~страж").
//
// The lettering of every picture, the screens' backgrounds and the launcher's splash included, is
// written as the game's texts write it: the same spelling, the same names, Russian typography.

#include "engine/choice_tables.h"
#include "engine/places.h"
#include "engine/quest.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <algorithm>
#include <deque>
#include <map>

using namespace vortelia;

namespace {

// Lower case, "ё" as "е": how the words of pictures and passages are compared.
QString fold(const QString& text) {
    return text.toLower().replace(QChar(u'ё'), QChar(u'е'));
}

QStringList wordsOf(const QString& text) {
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+"));
    QStringList words;
    for (auto it = word.globalMatch(fold(text)); it.hasNext();)
        words << it.next().captured();
    return words;
}

// A text of the game directory as written, from its UTF-8 source ("gt2.txt", "read.txt").
QString gameText(const QString& name) {
    QFile file(QStringLiteral(VORTELIA_SOURCE_DIR "/assets/text/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The passage's text as written.
QString passageText(const QString& story) {
    return gameText(story.section(u'\\', -1).replace(QStringLiteral(".tf"), QStringLiteral(".txt")));
}

// The last clause of the text that names one of the words, or an empty string.
QString lastClauseNaming(const QString& text, const QStringList& words) {
    static const QRegularExpression clauseEnd(QStringLiteral("[.!?…,;:—()«»„“]"));
    const QStringList clauses = text.split(clauseEnd, Qt::SkipEmptyParts);
    for (auto it = clauses.rbegin(); it != clauses.rend(); ++it) {
        for (const QString& word : words) {
            if (it->contains(word))
                return *it;
        }
    }
    return {};
}

// Whether a clause tells that something goes out of the scene.
bool vanishes(const QString& clause) {
    static const QRegularExpression gone(
        QStringLiteral("исчез|пропад|обрыва|оборва|тает|тают|раста|гасн|погас|стира|растворя|рассыпа|осыпа"));
    return clause.contains(gone);
}

struct Picture {
    QString shows;     // its <desc>
    QString lettering; // every text it draws
};

Picture readPicture(const QString& resource) {
    QFile file(resource);
    Picture picture;
    if (!file.open(QIODevice::ReadOnly))
        return picture;
    QXmlStreamReader xml(&file);
    int inText = 0;
    bool inDesc = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            inText += xml.name() == QLatin1String("text");
            inDesc = xml.name() == QLatin1String("desc");
        } else if (xml.isEndElement()) {
            inText -= xml.name() == QLatin1String("text");
            inDesc = false;
        } else if (xml.isCharacters()) {
            if (inText > 0)
                picture.lettering += xml.text().toString() + u'\n';
            else if (inDesc)
                picture.shows += xml.text().toString();
        }
    }
    return picture;
}

// Every picture the programs carry, with what it letters, each line once (a glow draws its text
// again and again).
std::map<QString, QString> letteringOfEveryPicture() {
    std::map<QString, QString> pictures;
    for (QDirIterator it(QStringLiteral(":/art"), {QStringLiteral("*.svg")}); it.hasNext();) {
        const QString resource = it.next();
        QStringList lines = readPicture(resource).lettering.split(u'\n', Qt::SkipEmptyParts);
        lines.removeDuplicates();
        pictures[resource] = lines.join(u'\n');
    }
    return pictures;
}

// Whether the passages' words tell a word of a picture: a number whole, a word in any ending (its
// last two letters may differ): a picture's «ХОЛЛ» is told by «холле», its «104» by «104» alone.
bool told(const QString& word, const QStringList& passageWords) {
    static const QRegularExpression digit(QStringLiteral("\\d"));
    const bool number = word.contains(digit);
    const QString stem = word.left(std::max<qsizetype>(4, word.size() - 2));
    for (const QString& w : passageWords) {
        if (number ? w == word : w.startsWith(stem))
            return true;
    }
    return false;
}

// What the player has read for certain by the time each passage shows, over every way there.
struct Reading {
    std::map<QString, QSet<QString>> beforePassage; // the passage itself included
    QSet<QString> beforeGameOver;
    bool gameOverReached = false;
};

// The story played over its tables alone: every scene, every caption, both passwords, F8 anywhere.
Reading readEveryWay() {
    struct State {
        std::array<ChoiceSlot, 3> choices;
        bool answerShown = false;
        FlagHolders flags{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
        QString key() const {
            QString k;
            for (const ChoiceSlot& c : choices)
                k += (c.shown ? u'+' : u'-') + c.caption + u'|';
            return k + (answerShown ? u'A' : u'a') + flags[0] + flags[1] + flags[2];
        }
    };
    auto apply = [](State s, const Transition& row) {
        for (int i = 0; i < 3; ++i) {
            const SlotSetting& set = row.settings[i];
            if (set.visibility != Visibility::Keep)
                s.choices[i].shown = set.visibility == Visibility::Show;
            if (set.caption)
                s.choices[i].caption = QString::fromUtf8(set.caption);
        }
        if (row.effect == Effect::SetFlagB)
            s.flags[static_cast<size_t>(Flag::B)] = QStringLiteral("1");
        if (row.effect == Effect::SetFlagBC)
            s.flags[static_cast<size_t>(Flag::BC)] = QStringLiteral("1");
        if (row.effect == Effect::SetFlagC)
            s.flags[static_cast<size_t>(Flag::C)] = QStringLiteral("1");
        if (row.effect == Effect::ShowAnswerBox)
            s.answerShown = true;
        return s;
    };
    QStringList answers{QString()};
    for (int slot = 0; slot < 3; ++slot) {
        for (const Transition& row : choiceTable(slot).rows) {
            if (row.when.kind == Condition::Kind::Answer)
                answers << QString::fromUtf8(row.when.value);
        }
    }

    Reading reading;
    auto narrow = [](QSet<QString>& known, const QSet<QString>& now, bool first) {
        const qsizetype before = known.size();
        known = first ? now : known & now;
        return first || known.size() != before;
    };
    const Transition& opening = openingTransition();
    const State start = apply(State{}, opening);
    const QString first = QString::fromUtf8(opening.story);
    reading.beforePassage[first] = {first};
    QHash<QString, State> states{{start.key(), start}};
    QHash<QString, QSet<QString>> known{{start.key(), {first}}};
    std::deque<QString> queue{start.key()};
    while (!queue.empty()) {
        const QString key = queue.front();
        queue.pop_front();
        const State here = states[key];
        const QSet<QString> read = known[key];
        std::vector<const Transition*> moves{&f8Transition()};
        for (int slot = 0; slot < 3; ++slot) {
            if (!here.choices[slot].shown)
                continue;
            for (const QString& answer : answers) {
                Scene scene;
                scene.flags = here.flags;
                scene.answerText = answer;
                if (const Transition* row =
                        findTransition(choiceTable(slot), here.choices[slot].caption, scene))
                    moves.push_back(row);
            }
        }
        for (const Transition* row : moves) {
            if (row->effect == Effect::GameOver) {
                narrow(reading.beforeGameOver, read, !reading.gameOverReached);
                reading.gameOverReached = true;
                continue;
            }
            if (row->effect == Effect::Console)
                continue;
            QSet<QString> then = read;
            if (row->story) {
                const QString story = QString::fromUtf8(row->story);
                then.insert(story);
                const bool firstTime = !reading.beforePassage.contains(story);
                narrow(reading.beforePassage[story], then, firstTime);
            }
            const State next = apply(here, *row);
            const bool firstTime = !known.contains(next.key());
            if (narrow(known[next.key()], then, firstTime)) {
                states[next.key()] = next;
                queue.push_back(next.key());
            }
        }
    }
    return reading;
}

QStringList wordsRead(const QSet<QString>& passages) {
    QStringList words;
    for (const QString& story : passages)
        words << wordsOf(passageText(story));
    return words;
}

// The words of the lettering that the passages read have not told.
QStringList untold(const QString& lettering, const QSet<QString>& passages, const QStringList& allowed = {}) {
    const QStringList read = wordsRead(passages);
    QStringList words;
    for (const QString& word : wordsOf(lettering)) {
        if (!allowed.contains(word) && !told(word, read))
            words << word;
    }
    words.removeDuplicates();
    return words;
}

} // namespace

TEST(Places, EveryPassageShowsAPictureOfWhatItsTextDescribes) {
    ASSERT_FALSE(passageText(QStringLiteral("text\\gt1.tf")).isEmpty()) << "no passage sources";
    QSet<QString> inTable;
    for (const PlaceRow& row : placeTable()) {
        const QString story = QLatin1String(row.story);
        SCOPED_TRACE(story.toStdString());
        EXPECT_FALSE(inTable.contains(story)) << "twice in the table";
        inTable.insert(story);
        const QString text = fold(passageText(story));
        ASSERT_FALSE(text.isEmpty()) << "no such passage";
        const QString resource = placePicture(row.place);
        QSvgRenderer renderer(resource);
        ASSERT_TRUE(renderer.isValid()) << resource.toStdString();
        EXPECT_EQ(renderer.defaultSize(), QSize(432, 582)) << resource.toStdString();
        const QString shows = readPicture(resource).shows;
        ASSERT_FALSE(shows.trimmed().isEmpty()) << resource.toStdString() << " does not say what it shows";
        for (QString thing : shows.split(u';')) {
            thing = thing.trimmed();
            const bool going = thing.startsWith(u'~');
            QStringList words;
            for (const QString& word : thing.mid(going ? 1 : 0).split(u'/'))
                words << fold(word.trimmed());
            const QString last = lastClauseNaming(text, words);
            EXPECT_FALSE(last.isEmpty()) << resource.toStdString() << " shows «" << thing.toStdString()
                                         << "», which the passage does not describe";
            EXPECT_TRUE(going || !vanishes(last))
                << resource.toStdString() << " shows «" << thing.toStdString()
                << "», which the passage makes vanish: «" << last.trimmed().toStdString() << "»";
        }
    }
    // Every passage the story loads has its row.
    for (int slot = 0; slot < 3; ++slot) {
        for (const Transition& row : choiceTable(slot).rows) {
            if (row.story) {
                EXPECT_TRUE(inTable.contains(QString::fromUtf8(row.story))) << row.story;
            }
        }
    }
    for (const Transition* row : {&openingTransition(), &f8Transition()})
        EXPECT_TRUE(inTable.contains(QString::fromUtf8(row->story))) << row->story;
}

TEST(Places, NoPictureLettersWhatThePlayerHasNotReadYet) {
    const Reading reading = readEveryWay();
    for (const PlaceRow& row : placeTable()) {
        const QString story = QLatin1String(row.story);
        SCOPED_TRACE(story.toStdString());
        ASSERT_TRUE(reading.beforePassage.contains(story)) << "the story never reaches this passage";
        const QString resource = placePicture(row.place);
        const QStringList early = untold(readPicture(resource).lettering, reading.beforePassage.at(story));
        EXPECT_TRUE(early.isEmpty()) << resource.toStdString() << " letters «"
                                     << early.join(u' ').toStdString()
                                     << "» before any passage on the way has told it";
    }
}

TEST(Places, TheGameOverPictureSaysNothingThatIsNotTrueOfEveryEnding) {
    const Reading reading = readEveryWay();
    ASSERT_TRUE(reading.gameOverReached);
    // Besides its title, only what every way to an ending has told: the endings where the player
    // walks out free and those where the worlds keep them share almost nothing. The line that says
    // how to leave tells nothing of the story.
    const QStringList claims =
        untold(readPicture(QStringLiteral(":/art/gameover_background.svg")).lettering, reading.beforeGameOver,
               {QStringLiteral("game"), QStringLiteral("over"), QStringLiteral("чтобы"),
                QStringLiteral("выйти"), QStringLiteral("закрой"), QStringLiteral("окно")});
    EXPECT_TRUE(claims.isEmpty()) << "«" << claims.join(u' ').toStdString() << "»";
}

TEST(Places, EveryPlacePictureIsShownAndAnUnknownFileShowsTheHall) {
    QSet<QString> shown;
    for (const PlaceRow& row : placeTable())
        shown.insert(placePicture(row.place));
    for (QDirIterator it(QStringLiteral(":/art"), {QStringLiteral("place_*.svg")}); it.hasNext();) {
        const QString picture = it.next();
        EXPECT_TRUE(shown.contains(picture)) << picture.toStdString() << " is no passage's picture";
    }
    EXPECT_EQ(placeOf(QStringLiteral("TEXT\\GT2.TF")), placeOf(QStringLiteral("text\\gt2.tf")));
    EXPECT_EQ(placeOf(QStringLiteral("text\\nowhere.tf")), Place::Hall);
    EXPECT_EQ(placeOf(QString()), Place::Hall);
}

// A screen reader names the left panel's picture by its description: each place has its own,
// a short sentence that flat review reads in one go.
TEST(Places, EveryPlaceHasADescriptionOfItsOwn) {
    QHash<QString, int> described;
    for (int i = 0; i <= static_cast<int>(lastPlace); ++i) {
        SCOPED_TRACE(placePicture(static_cast<Place>(i)).toStdString());
        const QString description = placeDescription(static_cast<Place>(i));
        const qsizetype words = description.split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
        EXPECT_GE(words, 6);
        EXPECT_LE(words, 20);
        EXPECT_FALSE(described.contains(description)) << "the same as place " << described.value(description);
        described.insert(description, i);
    }
}

TEST(Lettering, EveryWordIsSpelledAsTheGameTextsSpellIt) {
    QSet<QString> spelled;
    for (QDirIterator it(QStringLiteral(VORTELIA_SOURCE_DIR "/assets/text"), {QStringLiteral("*.txt")});
         it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName();
        for (const QString& word : wordsOf(QString::fromUtf8(file.readAll())))
            spelled.insert(word);
    }
    ASSERT_TRUE(spelled.contains(QStringLiteral("контроллер"))) << "no game texts";
    // The few words the pictures use that no text happens to use, each checked once by hand.
    const QStringList ownWords{
        QStringLiteral("версия"),    QStringLiteral("загрузка"),  QStringLiteral("пульт"),
        QStringLiteral("пролог"),    QStringLiteral("канал"),     QStringLiteral("командная"),
        QStringLiteral("строка"),    QStringLiteral("сигнал"),    QStringLiteral("наша"),
        QStringLiteral("вселенная"), QStringLiteral("уравнение"), QStringLiteral("пуск")};
    static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
    for (const auto& [picture, lettering] : letteringOfEveryPicture()) {
        for (const QString& word : wordsOf(lettering)) {
            if (word.contains(cyrillic) && !ownWords.contains(word)) {
                EXPECT_TRUE(spelled.contains(word))
                    << picture << " letters «" << word << "», which no text of the game spells so";
            }
        }
    }
}

// A phrase a picture shares with a text is the text's own, letter for letter; set in capitals, it
// is the text's phrase in capitals.
TEST(Lettering, PhrasesThePicturesShareWithTheTextsAreTheTexts) {
    struct Phrase {
        const char* from; // a lettering line from this word to its end ...
        const char* text; // ... is found in this text
    };
    const Phrase phrases[] = {
        {"центр", "into.txt"}, // the centre's name, as the prologue introduces it
        {"сюжет", "read.txt"}, // who made the game, as the readme's credits say
    };
    const auto pictures = letteringOfEveryPicture();
    for (const Phrase& phrase : phrases) {
        // The texts keep short words to the next with a no-break space, which a picture needs not.
        const QString text = gameText(QLatin1String(phrase.text)).simplified();
        ASSERT_FALSE(text.isEmpty()) << phrase.text;
        const QRegularExpression start(
            QStringLiteral("\\b") + QString::fromUtf8(phrase.from) + QStringLiteral("\\b"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        int found = 0;
        for (const auto& [picture, lettering] : pictures) {
            for (const QString& line : lettering.split(u'\n')) {
                const QRegularExpressionMatch match = start.match(line);
                if (!match.hasMatch())
                    continue;
                ++found;
                const QString shared = line.mid(match.capturedStart()).simplified();
                const bool capitals = shared == shared.toUpper();
                EXPECT_TRUE((capitals ? text.toUpper() : text).contains(shared))
                    << picture << " letters «" << shared << "», which " << phrase.text << " does not say";
            }
        }
        EXPECT_GT(found, 0) << "no picture letters a phrase from «" << phrase.from << "»";
    }
}

TEST(Lettering, TheGameIsNamedOneWay) {
    const QString title = QStringLiteral("Миры «Vortelia»");
    // Its words with the marks that stand at them, over a line break too (the splash sets it in two).
    static const QRegularExpression named(QStringLiteral("\\S*миры\\s+\\S*vortelia\\S*"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::UseUnicodePropertiesOption);
    int found = 0;
    for (const auto& [picture, lettering] : letteringOfEveryPicture()) {
        for (auto it = named.globalMatch(lettering); it.hasNext();) {
            ++found;
            EXPECT_EQ(it.next().captured().simplified(), title) << picture;
        }
    }
    EXPECT_GT(found, 3);
}

TEST(Lettering, FollowsRussianTypography) {
    struct Rule {
        const char* pattern;
        const char* instead;
    };
    const Rule rules[] = {
        {"\"", "quotes are «» and „“"},
        {"\\.\\.\\.", "an ellipsis is one character, …"},
        {"№\\d", "№ stands apart from its number"},
        {"(?<!версия )\\b\\d+\\.\\d+", "a decimal fraction takes a comma; a version number keeps its point"},
    };
    const auto pictures = letteringOfEveryPicture();
    for (const Rule& rule : rules) {
        const QRegularExpression wrong(QString::fromUtf8(rule.pattern));
        for (const auto& [picture, lettering] : pictures) {
            for (const QString& line : lettering.split(u'\n'))
                EXPECT_FALSE(wrong.match(line).hasMatch())
                    << picture << ": «" << line << "»: " << rule.instead;
        }
    }
}
