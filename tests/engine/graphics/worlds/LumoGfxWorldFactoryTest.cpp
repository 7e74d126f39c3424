/*
 * Checks how a factory chooses among the makers registered with it: by flags, by priority and by
 * the current rasterizer. The makers defined here build bare worlds that report a constant, so the
 * flags read back tell which maker ran. The first test asks the shared factory, while the others
 * fill a local one.
 */
#include "engine/graphics/worlds/LumoGfxWorldFactory.h"

#include "engine/core/LumoScope.h"
#include "support/Errors.h"

namespace {

/// A kind that can be told by the flags it reports.
template <LumoWorldFlags flags>
std::unique_ptr<LumoGfxWorld> Make() {
    struct World : LumoGfxWorld {
        LumoWorldFlags GetWorldFlags() override { return flags; }
    };
    return std::make_unique<World>();
}

// Gives 0 when the factory makes no world, so a 0 in the table below means that no kind meets the
// request.
LumoWorldFlags KindFor(const LumoGfxWorldFactory& factory, LumoWorldFlags request) {
    const auto world = factory.CreateWorld(request);
    return world ? world->GetWorldFlags() : 0;
}

TEST(LumoGfxWorldFactory, AnswersWithTheBestKindThatCoversTheRequest) {
    const std::pair<LumoWorldFlags, LumoWorldFlags> cases[] = {{0x1, 559}, {0x80, 685}, {0x100, 813}, {0x400, 1581},
                                                               {0x10, 26}, {0x41, 559}, {24654, 0},   {0x1000, 0}};
    for (const auto& [request, kind] : cases)
        EXPECT_EQ(KindFor(LumoGfxWorldFactory::GetFactory(), request), kind) << request;
}

TEST(LumoGfxWorldFactory, PriorityComesFirstAndThenTheOrderOfRegistration) {
    LumoGfxWorldFactory factory;
    factory.RegisterKind(Make<1>, 0x8000, -5);
    factory.RegisterKind(Make<2>, 0x8000, 5);
    factory.RegisterKind(Make<3>, 0x8000, 5);
    EXPECT_EQ(KindFor(factory, 0x8000), 2u);
    factory.UnregisterKind(Make<2>);
    EXPECT_EQ(KindFor(factory, 0x8000), 3u);

    // Priority 6 beats the 5 of Make<3>, so this maker is asked first; its null is an error, not a
    // cue to try the next kind.
    factory.RegisterKind([] { return std::unique_ptr<LumoGfxWorld>(); }, 0x8000, 6);
    EXPECT_LUMO_ERROR(OutOfMemory, factory.CreateWorld(0x8000));
}

TEST(LumoGfxWorldFactory, TexturesAreThoseOfTheCurrentRasterizer) {
    LumoGfxWorldFactory factory;
    factory.RegisterTextureCreator(Make<1>, LumoRasterizerKind::Software);
    factory.RegisterTextureCreator(Make<2>, LumoRasterizerKind::Direct3D);
    factory.RegisterTextureCreator(Make<3>, LumoRasterizerKind::Software);
    const LumoRendererInfo software;
    const LumoScopedValue current(LumoCurrentRendererInfo, &software);
    // Of two makers for one rasterizer the later answers, the reverse of kinds with equal
    // priority.
    EXPECT_EQ(KindFor(factory, kTextureWorldFlags), 3u);
    factory.UnregisterTextureCreator(LumoRasterizerKind::Software);
    EXPECT_EQ(KindFor(factory, kTextureWorldFlags), 0u);
}

}  // namespace
