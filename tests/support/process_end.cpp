// Each test case runs in a process of its own. The engine's caches are
// process-wide and keep what they hold until someone empties them (a later
// session does, in a longer run); at the end of a test process they are
// emptied here, so that leak checking sees only what nobody owns.
#include <gtest/gtest.h>

#include "engine/media/texture_cache.h"

namespace {

class EmptyCachesAtTheEnd : public ::testing::Environment {
public:
    void TearDown() override { eng::TextureCache::shared().removeAllTextures(); }
};

const ::testing::Environment* const kEmptyCaches = ::testing::AddGlobalTestEnvironment(new EmptyCachesAtTheEnd);

}  // namespace
