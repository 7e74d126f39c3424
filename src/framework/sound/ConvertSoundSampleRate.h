#pragma once

#include <cstdint>
#include <vector>

/// The rate at which the framework runs its sound driver.
inline constexpr uint32_t kQxSoundRate = 22050;

/// Doubles a RIFF WAVE image of 8-bit mono samples from 11,025 to 22,050 Hz, the only target there is. Any other sound,
/// and one of fewer than two samples, passes unchanged. False, with the image unchanged, when it is not laid out as
/// header, "fmt " and "data", or its samples pass its end.
bool ConvertSoundSampleRate(std::vector<uint8_t>& image, uint32_t targetRate);
