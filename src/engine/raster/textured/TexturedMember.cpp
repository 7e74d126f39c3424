/*
 * Spells out a member's fields as one name, in the order in which they are numbered, with key and
 * fog named only where they are on.
 */
#include "engine/raster/textured/TexturedMember.h"

std::string TexturedMember::GetName() const {
    // Indexed by the enumerators' values, so each table must keep their order.
    static constexpr const char* kFormats[] = {"8", "565", "555", "32"};
    static constexpr const char* kTransparencies[] = {"Opaque", "Half", "Blend"};
    static constexpr const char* kLightings[] = {"Flat", "FlatSpec", "FlatDiff", "FlatDiffSpec", "Gouraud"};

    std::string name = kFormats[static_cast<int>(format)];
    name += zBuffer ? "Z" : "NoZ";
    if (key) name += "Key";
    name += kTransparencies[static_cast<int>(transparency)];
    if (fog) name += "Fog";
    return name + kLightings[static_cast<int>(lighting)];
}
