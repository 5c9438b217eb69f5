// The demo tape on every input: frames come out whole, with the blocks that the flags ask for, until the tape ends.
#include <cstdlib>
#include <cstring>

#include "formats/demo/demo_tape.h"
#include "fuzz.h"

namespace tesmar {

std::vector<std::vector<uint8_t>> FuzzSeeds() {
    const auto tape = [](uint32_t flags, size_t block) {
        std::vector<uint8_t> bytes(4 + 12 + 12 + block, 0);
        std::memcpy(bytes.data(), &flags, 4);
        const uint32_t message[] = {0x100, 0x41, 0x1E0001}, marker[] = {kDemoFrameMarker, 1024, 900};
        std::memcpy(bytes.data() + 4, message, 12);
        std::memcpy(bytes.data() + 16, marker, 12);
        return bytes;
    };
    std::vector<uint8_t> forged = tape(1, kDemoMouseBytes);
    const int32_t huge[] = {INT32_MIN, INT32_MIN};  // a movement that no 32 bits hold
    std::memcpy(forged.data() + 28, huge, sizeof huge);
    return {tape(0, 0), tape(1, kDemoMouseBytes), tape(3, kDemoMouseBytes + kDemoJoystickBytes), forged};
}

void FuzzOne(std::span<const uint8_t> input) {
    auto tape = DemoTape::Open(input);
    if (!tape) return;
    size_t frames = 0;
    while (const auto frame = tape->Next()) {
        if (frame->has_times) {
            if ((tape->Flags() & kDemoMouse) && frame->mouse.size() != kDemoMouseBytes) std::abort();
            if (!frame->mouse.empty()) {
                int32_t movement[2];
                std::memcpy(movement, frame->mouse.data(), sizeof movement);
                if (Demo_MouseMovement(movement[0], movement[1]) < 0) std::abort();
            }
            if ((tape->Flags() & kDemoJoysticks) && frame->joysticks.size() != kDemoJoystickBytes) std::abort();
        }
        for (const DemoRecord& message : frame->messages) {
            if (message.code >= kDemoFrameMarker) std::abort();
        }
        if (++frames > input.size()) std::abort();  // every frame uses at least one record
    }
}

}  // namespace tesmar
