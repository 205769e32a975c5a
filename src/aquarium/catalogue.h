#pragma once
// What the aquarium's store sells and where each item first sits in the tank, read from
// data/Aquarium/catalogue.json. Item k of a kind is entry k − 1.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace pondara {

struct KoiEntry {
    std::string name;   // scene object, e.g. "Koi1"
    std::string title;  // shown in the store
    std::string art;    // "Art/Aquarium/koi_1" + "_body" / "_tail" / "_icon"
    int price = 0;
    int lockLevel = 0;    // 0: no lock (fish 1); otherwise opens once this level is passed
    float length = 1.6f;  // world units, nose to tail tip
    Vec3 start;
    std::vector<Vec3> wayPoints;
};

struct DecorationEntry {
    std::string name;  // scene object, unique among the draggable items: "Rong1", "Oc1"
    std::string title;
    std::string art;  // "Art/Aquarium/seaweed_1"
    int price = 0;
    float height = 1;  // world units
    Vec3 position;     // until the player drags it: seaweed by the foot of its stem, shells by the centre
};

struct AquariumCatalogue {
    std::vector<KoiEntry> fish;
    std::vector<DecorationEntry> seaweed;
    std::vector<DecorationEntry> shells;

    // The shipped catalogue; an unreadable file logs one line and gives an empty store.
    static AquariumCatalogue Load(std::string_view resourcePath = "Aquarium/catalogue");
    // The same from a JSON text; `error` says what was wrong (empty catalogue then).
    static AquariumCatalogue Parse(const std::string& jsonText, std::string* error);
};

}  // namespace pondara
