#include "engine/spoken_captions.h"

namespace vortelia {
namespace {

struct Spoken {
    const char* caption; // UTF-8, as the tables have it
    const char* spoken;
};

// The arrows of the four pages of choices count the pages: ">Далее" leads to the second one.
const Spoken spokenNames[] = {
    {">Далее", "Далее, страница 2"},
    {">>Далее", "Далее, страница 3"},
    {">>>Далее", "Далее, страница 4"},
    {">>>>Далее", "Далее, страница 5"},
    {"<<<<Назад", "Назад, к странице 1"},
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

} // namespace

QString spokenCaption(const QString& caption) {
    for (const Spoken& name : spokenNames) {
        if (caption == QString::fromUtf8(name.caption))
            return QString::fromUtf8(name.spoken);
    }
    return caption;
}

} // namespace vortelia
