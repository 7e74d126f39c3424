#pragma once

#include <cstdint>

namespace platform {

// The display refreshes by the layer's clock, whatever the monitor does.

inline constexpr std::uint64_t kRefreshesPerSecond = 60;
inline constexpr std::uint64_t kTicksPerSecond = 1000;

/// The number of the refresh in which a tick count falls.
constexpr std::uint64_t RefreshAt(std::uint64_t ticks) { return ticks * kRefreshesPerSecond / kTicksPerSecond; }

/// The first tick count of a refresh.
constexpr std::uint64_t StartOfRefresh(std::uint64_t refresh) {
    return (refresh * kTicksPerSecond + kRefreshesPerSecond - 1) / kRefreshesPerSecond;
}

}  // namespace platform
