#pragma once
// Where each passage of the story takes place: the quest screen's left panel shows the place's
// illustration. Presentation only: nothing of the story's rules reads this table.

#include <QString>

#include <span>

namespace vortelia {

// A place is one illustration; where a passage's scene changes within a place (the bank's cell
// opening, the flat's door), the place has a picture of its own for that moment.
enum class Place : unsigned char {
    Hall,             // the hall of the worlds, its three entrances
    Transit,          // the arch at the end of the hall that leads to the city
    Restaurant,       // the virtual restaurant
    Island,           // Treasure Island
    IslandChest,      // its chest open, a new map in it
    Underwater,       // the underwater world, the girl in the white coat drawing in the sand
    UnderwaterRipple, // the same water after the girl and her drawing have vanished
    Call,             // the controller ringing: K. calls
    CallEnded,        // the call over, the data packet and the unread messages waiting
    Messages,         // the controller's messages, one in a golden frame
    Note,             // K.'s note wiping itself away
    City,             // Virtual City's gate and square
    CityMenu,         // the city's main menu
    Bank,             // the bank's vault terminal asking for the cell
    BankCard,         // the cell open, the planetarium's card in it
    BankDenied,       // the terminal refusing
    Closed,           // a place of the city closed for an update
    ClubDoor,         // Club Elen's door and its guard
    Museum,           // the museum, Kvennik's portrait, the crumpled paper
    MuseumNote,       // the page from the laboratory's journal
    Planetarium,      // the planetarium's foyer and its card reader
    StarHall,         // the star hall: four lights and their digits, the stars melting
    Club,             // inside Club Elen
    Flat,             // the guest flat
    FlatCar,          // the guest flat's window, the car waiting below
    FlatDoor,         // the guest flat's door, its handle turning
    Street,           // the empty night street by the club
    StreetCar,        // the same street, the driverless car waiting
    Chase,            // the chase, black cars in the mirror
    Faceless,         // the faceless passenger among the black cars
    Tunnel,           // the tunnel that is on no map, the outskirts beyond
    LabOutside,       // the laboratory's building on the outskirts
    LabLobby,         // its lobby: the robot at the desk, the board of honour
    Chairs,           // the hall of cyber-chairs
    Hosts,            // inside the helmet: the list of closed nodes
    Void,             // a node whose data is deleted
    FrozenLab,        // the laboratory where time has stopped
    FrozenHand,       // the watch picked up, the hand stopped too
    Guard,            // the guard of symbols in the mist
    GuardFalls,       // the guard falling apart, white noise
    Valley,           // the quiet valley: the house, the castle, the tower
    TowerStairs,      // inside the tower: the stair without end
    House,            // inside the house by the road
    Letter,           // the letter on the house's screen
    LastHouse,        // the last house of the valley and the three on its porch
    LastHouseEvening, // the same house in the evening, under made-up stars
    Panel,            // the panel behind the door, «Enter parol»
    RealWorld,        // the real world: a grey morning, the helmet off
};
inline constexpr Place lastPlace = Place::RealWorld; // a new place goes before it or becomes it

struct PlaceRow {
    const char* story; // game path of the passage, as the tables write it
    Place place;
};

// Every story file, in the order of its number.
std::span<const PlaceRow> placeTable();
// The place of a passage; the hall for a file the table does not know.
Place placeOf(const QString& storyPath);
// The resource of the place's illustration, 432 x 582 pixels.
QString placePicture(Place place);
// What the illustration shows, in a sentence: its name for a screen reader.
QString placeDescription(Place place);

} // namespace vortelia
