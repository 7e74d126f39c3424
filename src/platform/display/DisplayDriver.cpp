/*
 * Holds the process's list of display drivers, and imitates the loss and return of the display by
 * changing the one `DisplayTenure`.
 */
#include "platform/display/DisplayDriver.h"

#include "platform/display/VideoCard.h"
#include "platform/system/ProcessWide.h"

namespace platform {
namespace {

struct Machine {
    std::vector<DisplayDriver> drivers{DisplayDriver()};
};

constinit ProcessWide<Machine> machine;

}  // namespace

DisplayDriver::DisplayDriver() {
    // Sizes outside, formats inside: `modes[4]` is 800x600 in `Rgb565`.
    for (const Point size : {Point{640, 480}, Point{800, 600}, Point{1024, 768}})
        for (const PixelFormat format : {PixelFormat::Indexed8, PixelFormat::Rgb565, PixelFormat::Rgb32})
            modes.push_back(DisplayMode::Of({size.x, size.y, format}));
}

std::vector<DisplayDriver>& DisplayDrivers() { return machine->drivers; }

void TakeDisplayAway() {
    DisplayTenure& tenure = DisplayTenure::Get();
    // `GiveDisplayBack` leaves this count raised, so a loss can still be told after the display
    // has returned.
    ++tenure.generation;
    tenure.takenAway = true;
}

void GiveDisplayBack() { DisplayTenure::Get().takenAway = false; }

}  // namespace platform
