/*
 * Lists the leaves and the fish; kFish3 needs at least kFishCount rows, because the scene indexes
 * it without checking its size.
 */
#include "game/levels/rescue/ph12_cat_saving_data.h"

namespace cat_rescue {

const std::vector<LeafRow> kLeaves = {
    {{288, 1050}, 135}, {{351, 1005}, 0}, {{442, 1021}, 0},   {{385, 1008}, 0},
    {{388, 1050}, 0},   {{430, 1084}, 0}, {{447, 1067}, 135}, {{486, 1074}, 0},
};

const std::vector<FishRow> kFish3 = {
    {{1253, 983}, 3, -15, false, {403, 1033}},
    {{1250, 1013}, 4, -5, false, {400, 1063}},
    {{1351, 1000}, 5, 0, true, {401, 1050}},
};

}  // namespace cat_rescue
