// The random draws of the tree rescues, from the one random source, in the
// order the scene is built: the birds' hop heights, each leaf's amplitude, wait
// and turns, the blink interval; later the coin flips as they come.
#include "engine/base/random.h"
#include "engine/media/texture.h"
#include "tests/levels/rescue/tree_rescue_fixture.h"

namespace tree_test {
namespace {

constexpr uint32_t kTop = 4294967295u;

TEST(TreeRescueDraws, TheBuildDrawsInTableOrder) {
    const struct {
        const char* level;
        size_t drawsAtBuild;  // 5 birds x 2, 90 leaves x 4, (8 cat leaves x 4), the blink
    } cases[] = {{"Ph12_Kite_Saving", 10 + 360 + 1}, {"Ph12_Cat_Saving", 10 + 360 + 32 + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        std::vector<uint32_t> draws(c.drawsAtBuild + 3, 0);
        draws[0] = 40;                  // bird 1's first hops: 20 up
        draws[2] = 40;                  // bird 2's first hops: 20 up
        draws[10] = 25;                 // the first leaf turns by 30...
        draws[12] = kTop;               // ...in 2.2 s, after a wait of 1.2 s
        draws[c.drawsAtBuild - 1] = 0;  // the blink every 2.5 s
        draws[c.drawsAtBuild + 2] = 1;  // the sad jump at 6 s (after two blinks): "sad_EB"
        fb::SessionOptions options;
        options.randomValues = draws;
        TreeStage s(c.level, 1, options);
        TreeRescueScene* l = s.level();
        EXPECT_EQ(eng::Random::shared().scriptedLeft(), 3u);

        s.stepTo(30);  // half-way through the first one-second hop of bird 1
        EXPECT_NEAR(l->birds[0]->getPositionY(), 1434 + 20, 1e-2);
        s.stepTo(48);  // bird 2 hops 1.6 s each
        EXPECT_NEAR(l->birds[1]->getPositionY(), 1434 + 20, 1e-2);

        s.stepTo(150);
        EXPECT_EQ(l->body_parts[6]->getTexture()->name(), "ph12_Eye1.png");
        s.stepTo(151);
        EXPECT_EQ(l->body_parts[6]->getTexture()->name(), "ph12_Eye2.png") << "the blink at 2.5 s";

        s.stepTo(framesIn(1.2 + 2.2));
        EXPECT_NEAR(l->leaves[0]->getRotation(), 30, 1e-3);
        s.stepTo(framesIn(6) + 1);
        EXPECT_EQ(l->child_side->currentAnimation(1), "sad_EB");
    }
}

}  // namespace
}  // namespace tree_test
