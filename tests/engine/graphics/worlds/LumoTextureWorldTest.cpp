/*
 * Builds a texture from a larger picture and checks the size, masks and key that result. Each side
 * drops to a power of two, so 63 becomes 32, not 64.
 */
#include "engine/graphics/worlds/LumoTextureWorld.h"

#include <gtest/gtest.h>

#include "support/Errors.h"

namespace {

TEST(LumoTextureWorldTest, ShrinksAPictureToPowersOfTwo) {
    constexpr LumoRGBColor kRed{0xFFFF, 0, 0};
    LumoKeyedPixmapWorld picture;
    picture.Create(100, 63, nullptr, std::nullopt, 32);
    picture.FillRect(kRed, LumoRect{70, 40, 100, 63});

    LumoTextureWorld texture;
    texture.SetSize(100, 63, &picture, kRed, 16);
    EXPECT_EQ(texture.GetBounds(), (LumoRect{0, 0, 64, 32}));
    EXPECT_EQ(texture.GetUMask(), 63);
    EXPECT_EQ(texture.GetVMask(), 31);
    // A row holds 64 pixels of 2 bytes, or 128 bytes, which is 1 << 7.
    EXPECT_EQ(texture.GetRowShift(), 7);
    EXPECT_EQ(texture.GetKeyValue(), 0xF800);
    EXPECT_EQ(texture.GetBuffer().GetValue(0, 0), 0);
    EXPECT_EQ(texture.GetBuffer().GetValue(63, 31), 0xF800);

    EXPECT_LUMO_ERROR(BadFormat, texture.SetSize(8, 8, nullptr, std::nullopt, 4));
}

}  // namespace
