#include "engine/spoken_captions.h"

namespace vortelia {
namespace {

struct Spoken {
    const char* caption; // UTF-8, as the tables have it
    const char* spoken;
    int page = 0; // of the address list, where the caption turns to one
};

// The arrows of the four pages of choices count the pages: ">Далее" leads to the second one.
const Spoken spokenNames[] = {
    {">Далее", "Далее, страница 2", 2},
    {">>Далее", "Далее, страница 3", 3},
    {">>>Далее", "Далее, страница 4", 4},
    {">>>>Далее", "Далее, страница 5", 5},
    {"<<<<Назад", "Назад, к странице 1", 1},
    {">Назад<", "Назад"},
    {">>Назад<<", "Назад"},
    {"->", "Далее"},
    {">>>", "Далее"},
    {"дальше>>", "Дальше"},
    // A bank code keeps its vertical bar, which the bank's terminal asks for by name.
    {"104|8", "104 черта 8"},
    {"100|48", "100 черта 48"},
    {"100|4|8", "100 черта 4 черта 8"},
    {"[киберкресло]", "Киберкресло"},
    {"[HOST#46]", "Хост 46"},
    {"[HOST#35]", "Хост 35"},
    {"[HOST#478]", "Хост 478"},
    {"Нет...", "Нет"},
    {"Да...", "Да"},
    // Heard as it is written, which the passages quote, and then what it means.
    {"Enter parol", "Enter parol, ввести пароль"},
    {"Ввести код карты: 8031", "Ввести код карты 8031"},
    {"Ввести код доступа: 2929", "Ввести код доступа 2929"},
    {"Домик-башня", "Домик башня"},
    // Heard as they are meant, not as they are spelled.
    {"Отстановиться", "Остановиться"},
    {"Уйти от сюда", "Уйти отсюда"},
    {"Закрыть меню контролера", "Закрыть меню контроллера"},
    {"Закрыть контролер", "Закрыть контроллер"},
    {"Остаться еще на полчаса", "Остаться ещё на полчаса"},
};

const Spoken* spokenOf(const QString& caption) {
    for (const Spoken& name : spokenNames) {
        if (caption == QString::fromUtf8(name.caption))
            return &name;
    }
    return nullptr;
}

} // namespace

QString spokenCaption(const QString& caption) {
    const Spoken* name = spokenOf(caption);
    return name ? QString::fromUtf8(name->spoken) : caption;
}

int pageOf(const QString& caption) {
    const Spoken* name = spokenOf(caption);
    return name ? name->page : 0;
}

QString openingSentence(const QString& passage) {
    const QString text = QString(passage).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
    const auto closing = [](QChar c) {
        return c == QChar(u'»') || c == QLatin1Char('"') || c == QLatin1Char(')');
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n'))
            return text.left(i).trimmed();
        if (c != QLatin1Char('.') && c != QLatin1Char('!') && c != QLatin1Char('?') && c != QChar(u'…'))
            continue;
        // The mark ends the sentence where a space, a line's end or the text's end follows it, after
        // any closing quotes.
        qsizetype end = i + 1;
        while (end < text.size() && closing(text.at(end)))
            ++end;
        if (end == text.size() || text.at(end).isSpace())
            return text.left(end);
    }
    return text;
}

} // namespace vortelia
