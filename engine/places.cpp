#include "engine/places.h"

#include <iterator>

namespace vortelia {
namespace {

using enum Place;

// Each passage shows the picture of what its text describes, whichever way the player came.
// clang-format off
constexpr PlaceRow places[] = {
    {"text\\gt1.tf",  Hall},
    {"text\\gt2.tf",  Restaurant},
    {"text\\gt3.tf",  Hall},
    {"text\\gt4.tf",  Island},
    {"text\\gt5.tf",  IslandChest},
    {"text\\gt6.tf",  Underwater},
    {"text\\gt7.tf",  UnderwaterRipple},
    {"text\\gt8.tf",  Call},
    {"text\\gt9.tf",  CallEnded},
    {"text\\gt10.tf", Messages},
    {"text\\gt11.tf", Note},
    {"text\\gt12.tf", Transit},
    {"text\\gt13.tf", City},
    {"text\\gt14.tf", City},
    {"text\\gt15.tf", CityMenu},
    {"text\\gt16.tf", Bank},
    {"text\\gt17.tf", BankCard},
    {"text\\gt18.tf", BankDenied},
    {"text\\gt19.tf", Closed},
    {"text\\gt20.tf", ClubDoor},
    {"text\\gt21.tf", Museum},
    {"text\\gt22.tf", MuseumNote},
    {"text\\gt23.tf", Planetarium},
    {"text\\gt24.tf", StarHall},
    {"text\\gt25.tf", Club},
    {"text\\gt26.tf", Flat},
    {"text\\gt27.tf", Street},
    {"text\\gt28.tf", Messages},
    {"text\\gt29.tf", Messages},
    {"text\\gt30.tf", FlatCar},
    {"text\\gt31.tf", FlatDoor},
    {"text\\gt32.tf", StreetCar},
    {"text\\gt33.tf", Club},
    {"text\\gt34.tf", Chase},
    {"text\\gt35.tf", Faceless},
    {"text\\gt36.tf", Tunnel},
    {"text\\gt37.tf", LabOutside},
    {"text\\gt38.tf", LabLobby},
    {"text\\gt39.tf", Chairs},
    {"text\\gt40.tf", RealWorld},
    {"text\\gt41.tf", Hosts},
    {"text\\gt42.tf", Void},
    {"text\\gt43.tf", Hosts},
    {"text\\gt44.tf", FrozenLab},
    {"text\\gt45.tf", FrozenHand},
    {"text\\gt46.tf", Guard},
    {"text\\gt47.tf", GuardFalls},
    {"text\\gt48.tf", Valley},
    {"text\\gt49.tf", Valley},
    {"text\\gt50.tf", TowerStairs},
    {"text\\gt51.tf", House},
    {"text\\gt52.tf", Letter},
    {"text\\gt53.tf", RealWorld},
    {"text\\gt54.tf", LastHouse},
    {"text\\gt55.tf", LastHouseEvening},
    {"text\\gt56.tf", Panel},
    {"text\\gt57.tf", RealWorld},
};
// clang-format on

struct PlacePicture {
    Place place;
    const char* resource;
    const char* description; // what a sighted player sees in it
};

// In the order of the enumeration; the check below keeps the two in step. A description says
// what the picture shows, not what the passage tells.
constexpr PlacePicture pictures[] = {
    {Hall, ":/art/place_hall.svg",
     "Холл миров: три арки — ресторан при свечах, подводный мир с рыбами и остров с пальмой на закате"},
    {Transit, ":/art/place_transit.svg",
     "Холл миров: в конце коридора светится арка «Транзит», рядом указатель «Виртуал Сити»"},
    {Restaurant, ":/art/place_restaurant.svg",
     "Виртуальный ресторан: стол под белой скатертью, бокалы вина и улыбчивый официант с салфеткой"},
    {Island, ":/art/place_island.svg",
     "Остров Сокровищ на закате: пальма с попугаем, сундук на песке, лопата и старая карта"},
    {IslandChest, ":/art/place_island_chest.svg",
     "Остров Сокровищ: сундук открыт, в нём новая карта, попугай вспорхнул с пальмы"},
    {Underwater, ":/art/place_underwater.svg",
     "Подводный мир: девушка в белом халате сидит на дне и чертит пальцем на песке"},
    {UnderwaterRipple, ":/art/place_underwater_ripple.svg",
     "Подводный мир дрожит, как испорченная запись: рыбы, водоросли и пустой песок, где сидела девушка"},
    {Call, ":/art/place_call.svg",
     "Контроллер на запястье звонит: на экране светится «К.», входящий вызов, номер скрыт"},
    {CallEnded, ":/art/place_call_ended.svg",
     "Контроллер на запястье после звонка: «Пакет данных ожидает получения» и непрочитанные сообщения"},
    {Messages, ":/art/place_messages.svg",
     "Контроллер: сообщения на экране, одно от Voriva VUR в золотой рамке, другое подписано «К.»"},
    {Note, ":/art/place_note.svg",
     "Контроллер: записка от «К.» на экране стирается, рассыпаясь светящимися точками"},
    {City, ":/art/place_city.svg",
     "Ворота Виртуал Сити под стеклянными башнями: бегущая строка, у входа стойка с табличкой, двое "
     "прохожих"},
    {CityMenu, ":/art/place_city_menu.svg",
     "Информационный столб Виртуал Сити: главное меню с двумя пунктами и стрелкой, позади башни"},
    {Bank, ":/art/place_bank.svg",
     "Хранилище Виртуал банка: стена ячеек, терминал просит номер ячейки и секции, рядом робот"},
    {BankCard, ":/art/place_bank_card.svg",
     "Хранилище Виртуал банка: на терминале зелёная галочка, из стены выдвинулась открытая ячейка"},
    {BankDenied, ":/art/place_bank_denied.svg",
     "Хранилище Виртуал банка: на терминале красный крест и надпись «Неверно», робот горит красным"},
    {Closed, ":/art/place_closed.svg",
     "Здание за опущенной шторой, табличка: «Объект временно недоступен. Идёт обновление мира»"},
    {ClubDoor, ":/art/place_club_door.svg",
     "Дверь клуба Elen, перед ней стоит охранник в очках-визоре, скрестив руки"},
    {Museum, ":/art/place_museum.svg",
     "Музей миров: портрет Квенника в золотой раме, витрины и скомканный листок на полу"},
    {MuseumNote, ":/art/place_museum_note.svg",
     "Лист из журнала: «…после опыта № 478 запрещаю сеансы в киберкреслах лаборатории дольше одного часа», "
     "подпись «К.»"},
    {Planetarium, ":/art/place_planetarium.svg",
     "Фойе планетария под звёздным куполом: двери, считыватель карт и афиша «Тайны иных миров»"},
    {StarHall, ":/art/place_star_hall.svg",
     "Звёздный зал планетария: четыре ярких огня с цифрами под ними, звёзды тают, внизу стоит человек"},
    {Club, ":/art/place_club.svg",
     "Клуб Elen: танцующие силуэты под лиловыми прожекторами, на краю сцены бокал"},
    {Flat, ":/art/place_flat.svg",
     "Гостевая квартира: диван, торшер, за окном ночные башни, на запястье мигает красный огонёк"},
    {FlatCar, ":/art/place_flat_car.svg",
     "Окно гостевой квартиры: внизу, на ночной улице, ждёт машина с зажжёнными фарами"},
    {FlatDoor, ":/art/place_flat_door.svg",
     "Дверь гостевой квартиры: из-под неё пробивается свет, ручка поворачивается"},
    {Street, ":/art/place_street.svg", "Пустая ночная улица Виртуал Сити: дверь клуба, фонарь и ни души"},
    {StreetCar, ":/art/place_street_car.svg", "Та же ночная улица: у фонаря ждёт машина с открытой дверцей"},
    {Chase, ":/art/place_chase.svg",
     "Ночная дорога из окна машины: табло «Гость, остановитесь», в зеркале чёрные машины"},
    {Faceless, ":/art/place_faceless.svg",
     "Безликая фигура в сером стоит среди чёрных машин на ночной улице"},
    {Tunnel, ":/art/place_tunnel.svg", "Тоннель из светящихся дуг, вид из машины: впереди серый выход"},
    {LabOutside, ":/art/place_lab_outside.svg",
     "Окраина ночью: серое здание с надписью «Vortelia. Лаборатория № 1», освещённая дверь и машина"},
    {LabLobby, ":/art/place_lab_lobby.svg",
     "Вестибюль лаборатории: робот за стойкой, на доске два портрета и пустая рамка «Следующий гость»"},
    {Chairs, ":/art/place_chairs.svg",
     "Зал киберкресел: ряды кресел со шлемами, одно стоит в свете высокого окна"},
    {Hosts, ":/art/place_hosts.svg", "Экран Voriva VUR: список закрытых узлов — HOST#46, HOST#35 и HOST#478"},
    {Void, ":/art/place_void.svg", "Серая пустота с надписью «данные удалены», внизу стоит одинокий человек"},
    {FrozenLab, ":/art/place_frozen_lab.svg",
     "Лаборатория, где остановилось время: капля застыла над раковиной, на полу золотые часы"},
    {FrozenHand, ":/art/place_frozen_hand.svg",
     "Та же лаборатория: рука подняла с пола золотые часы и замерла в луче света"},
    {Guard, ":/art/place_guard.svg", "Страж из светящихся символов высится в тумане над маленьким человеком"},
    {GuardFalls, ":/art/place_guard_falls.svg",
     "Страж из символов рассыпается белым шумом, человек стоит внизу"},
    {Valley, ":/art/place_valley.svg",
     "Тихая долина: домик у дороги, тропа к золотому замку и белой башне на холме"},
    {TowerStairs, ":/art/place_tower_stairs.svg",
     "Белая башня изнутри: винтовая лестница без конца уходит вверх, к далёкому свету"},
    {House, ":/art/place_house.svg",
     "Дом у дороги: книжные полки, мирт в горшке на окне, на столе компьютер, чайник и чашка чая"},
    {Letter, ":/art/place_letter.svg",
     "Экран в доме у дороги: письмо «Здравствуй, ревизор», подписанное «Квенник»"},
    {LastHouse, ":/art/place_last_house.svg",
     "Светлый дом с табличкой «Ивин роуч 47», на крыльце стоят трое"},
    {LastHouseEvening, ":/art/place_last_house_evening.svg",
     "Тот же дом вечером под звёздами: в окнах свет, на крыльце четверо у стола с чашками"},
    {Panel, ":/art/place_panel.svg",
     "Чёрная панель за дверью: пустое поле, надпись «Enter parol» и клавиатура"},
    {RealWorld, ":/art/place_real_world.svg", "Серое утро: стол у окна, снятый шлем, клавиатура и отчёт"},
};

constexpr bool picturesFollowTheEnumeration() {
    for (size_t i = 0; i < std::size(pictures); ++i) {
        if (static_cast<size_t>(pictures[i].place) != i)
            return false;
    }
    return static_cast<size_t>(lastPlace) + 1 == std::size(pictures);
}
static_assert(picturesFollowTheEnumeration(), "one picture per place, in the enumeration's order");

} // namespace

std::span<const PlaceRow> placeTable() {
    return places;
}

Place placeOf(const QString& storyPath) {
    for (const PlaceRow& row : places) {
        if (storyPath.compare(QLatin1String(row.story), Qt::CaseInsensitive) == 0)
            return row.place;
    }
    return Hall;
}

QString placePicture(Place place) {
    return QLatin1String(pictures[static_cast<size_t>(place)].resource);
}

QString placeDescription(Place place) {
    return QString::fromUtf8(pictures[static_cast<size_t>(place)].description);
}

} // namespace vortelia
