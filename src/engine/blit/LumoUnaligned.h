#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Packed rows and compiled images are stored with little-endian numbers, and are used in place.
static_assert(std::endian::native == std::endian::little);

template <class T>
T LumoLoadUnaligned(const std::uint8_t* address) {
    T value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

template <class T>
void LumoStoreUnaligned(std::uint8_t* address, T value) {
    std::memcpy(address, &value, sizeof value);
}
