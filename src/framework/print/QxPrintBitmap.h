#pragma once

#include <cstdint>
#include <vector>

/// A picture that is ready to print, in the layout of `platform::PrinterBitmap`.
struct QxPrintBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rows;
};
