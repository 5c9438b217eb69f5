#include "net/entity_sync.h"

#include <gtest/gtest.h>

namespace tesmar::net {
namespace {

using G = EntityGroupMsg;

struct FilterCase {
    const char* what;
    EntityChanges changes;
    uint32_t send_mask;
    EntityChanges left;
    int32_t result;
};

TEST(FilterDirty, TheSendMaskKeepsBackWhatItNames) {
    const uint8_t moved = G::kPosition | G::kGround;
    const FilterCase cases[] = {
        {"x moved", {.motion = moved}, 0, {.motion = G::kPosition}, 512},
        {"no origin", {.motion = moved}, EntSend::NOSEND_ORIGIN, {}, 0},
        {"x and y alone", {.motion = moved}, 0x4000, {.motion = G::kGround}, 512},
        {"all three when sent now",
         {.motion = moved},
         0x4000 | EntSend::kSendNow,
         {.motion = G::kPosition, .look = G::kReset},
         512},
        {"a new model must arrive", {.model = G::kFile | G::kScale}, 0, {.model = G::kFile | G::kScale}, 520},
        {"but not without its type", {.model = G::kFile | G::kScale}, EntSend::NOSEND_TYPE, {.model = G::kScale}, 512},
        {"flags must arrive", {.look = G::kFlags | G::kAlpha}, 0, {.look = G::kFlags | G::kAlpha}, 520},
        {"ambient and albedo go together",
         {.model = G::kAmbient | G::kAlbedo | G::kSkin},
         EntSend::NOSEND_AMBIENT,
         {.model = G::kSkin},
         520},
        {"angles and frame", {.motion = G::kPan | G::kFrame}, EntSend::NOSEND_ANGLES, {.motion = G::kFrame}, 512},
        {"nothing changed", {}, 0, {}, 0},
    };
    for (const FilterCase& c : cases) {
        EntityChanges changes = c.changes;
        EXPECT_EQ(Net_FilterDirty(changes, c.send_mask), c.result) << c.what;
        EXPECT_EQ(changes.model, c.left.model) << c.what;
        EXPECT_EQ(changes.motion, c.left.motion) << c.what;
        EXPECT_EQ(changes.look, c.left.look) << c.what;
    }
}

}  // namespace
}  // namespace tesmar::net
