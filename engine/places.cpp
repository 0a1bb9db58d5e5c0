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
    {"text\\gt7.tf",  Underwater},
    {"text\\gt8.tf",  Call},
    {"text\\gt9.tf",  Call},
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
};

// In the order of the enumeration; the check below keeps the two in step.
constexpr PlacePicture pictures[] = {
    {Hall, ":/art/place_hall.svg"},
    {Transit, ":/art/place_transit.svg"},
    {Restaurant, ":/art/place_restaurant.svg"},
    {Island, ":/art/place_island.svg"},
    {IslandChest, ":/art/place_island_chest.svg"},
    {Underwater, ":/art/place_underwater.svg"},
    {Call, ":/art/place_call.svg"},
    {Messages, ":/art/place_messages.svg"},
    {Note, ":/art/place_note.svg"},
    {City, ":/art/place_city.svg"},
    {CityMenu, ":/art/place_city_menu.svg"},
    {Bank, ":/art/place_bank.svg"},
    {BankCard, ":/art/place_bank_card.svg"},
    {BankDenied, ":/art/place_bank_denied.svg"},
    {Closed, ":/art/place_closed.svg"},
    {ClubDoor, ":/art/place_club_door.svg"},
    {Museum, ":/art/place_museum.svg"},
    {MuseumNote, ":/art/place_museum_note.svg"},
    {Planetarium, ":/art/place_planetarium.svg"},
    {StarHall, ":/art/place_star_hall.svg"},
    {Club, ":/art/place_club.svg"},
    {Flat, ":/art/place_flat.svg"},
    {FlatCar, ":/art/place_flat_car.svg"},
    {FlatDoor, ":/art/place_flat_door.svg"},
    {Street, ":/art/place_street.svg"},
    {StreetCar, ":/art/place_street_car.svg"},
    {Chase, ":/art/place_chase.svg"},
    {Faceless, ":/art/place_faceless.svg"},
    {Tunnel, ":/art/place_tunnel.svg"},
    {LabOutside, ":/art/place_lab_outside.svg"},
    {LabLobby, ":/art/place_lab_lobby.svg"},
    {Chairs, ":/art/place_chairs.svg"},
    {Hosts, ":/art/place_hosts.svg"},
    {Void, ":/art/place_void.svg"},
    {FrozenLab, ":/art/place_frozen_lab.svg"},
    {FrozenHand, ":/art/place_frozen_hand.svg"},
    {Guard, ":/art/place_guard.svg"},
    {GuardFalls, ":/art/place_guard_falls.svg"},
    {Valley, ":/art/place_valley.svg"},
    {TowerStairs, ":/art/place_tower_stairs.svg"},
    {House, ":/art/place_house.svg"},
    {Letter, ":/art/place_letter.svg"},
    {LastHouse, ":/art/place_last_house.svg"},
    {LastHouseEvening, ":/art/place_last_house_evening.svg"},
    {Panel, ":/art/place_panel.svg"},
    {RealWorld, ":/art/place_real_world.svg"},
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

} // namespace vortelia
