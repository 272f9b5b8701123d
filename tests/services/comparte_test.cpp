// The share button's slide: nine places 0.02 s apart along the scene's curve, in and out, and an
// offer withdrawn only when one was made.
#include <gtest/gtest.h>

#include <vector>

#include "engine/game_object.h"
#include "engine/world.h"
#include "services/comparte.h"
#include "support/world_fixture.h"

namespace zel {
namespace {

TEST(Comparte, SlidesInAndOutInNineStepsAlongItsCurve) {
    World w;
    GameObject& o = w.create("COMPARTE");
    auto& share = o.add<COMPARTE>();
    share.curva = AnimationCurve::linear(0, 0, 1, 1);
    testing::run_frames(w, 1);
    EXPECT_FLOAT_EQ(o.transform().local_position().x, COMPARTE::kOffscreen);

    share.mostrar(1'200'000, true);
    std::vector<float> xs;
    for (int k = 0; k < 20; ++k) {
        xs.push_back(o.transform().local_position().x);
        testing::run_frames(w, 1);  // each 0.02 s wait takes two 1/60 s frames
    }
    EXPECT_FLOAT_EQ(xs.front(), COMPARTE::kOffscreen);
    const Vec3 in = o.transform().local_position();
    EXPECT_FLOAT_EQ(in.x, -1.81f);
    EXPECT_FLOAT_EQ(in.y, -2.09f);
    EXPECT_FLOAT_EQ(in.z, COMPARTE::kDepth);
    for (std::size_t k = 1; k < xs.size(); ++k) EXPECT_GE(xs[k], xs[k - 1]);
    EXPECT_FLOAT_EQ(share.x_at(0.5f), (-1.81f + 5.5f) * 0.5f - 5.5f);
    EXPECT_EQ(share.ganado, 1'200'000);

    share.ocultar();
    testing::run_frames(w, 20);
    EXPECT_FLOAT_EQ(o.transform().local_position().x, COMPARTE::kOffscreen);
    EXPECT_EQ(share.ganado, 0);
    share.ocultar();  // nothing offered: nothing moves
    EXPECT_FLOAT_EQ(share.slide, 0);
}

}  // namespace
}  // namespace zel
