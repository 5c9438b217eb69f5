// The demo file, read frame by frame: a 4-byte flags word, then 12-byte records {code, a, b}. Codes below 0x1500 are
// window messages; 0x1500 closes a frame with its time_step and time_frame and is followed by the mouse block (flag
// 1, 20 bytes) and the joystick block (flag 2, 104 bytes). A code above 0x1500 ends a frame without times.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/bytes.h"

namespace tesmar {

enum DemoFlag : uint32_t { kDemoMouse = 0x1, kDemoJoysticks = 0x2 };

inline constexpr uint32_t kDemoFrameMarker = 0x1500;
inline constexpr size_t kDemoMouseBytes = 20;
inline constexpr size_t kDemoJoystickBytes = 104;

struct DemoRecord {
    uint32_t code, a, b;
};
static_assert(sizeof(DemoRecord) == 12);

/// How far the mouse moved in a frame, |dx| + |dy|: 64 bits hold it for any readings a tape may carry.
constexpr int64_t Demo_MouseMovement(int32_t dx, int32_t dy) {
    const int64_t x = dx, y = dy;
    return (x < 0 ? -x : x) + (y < 0 ? -y : y);
}

struct DemoFrame {
    std::vector<DemoRecord> messages;
    bool has_times = false;  ///< false for a frame that a code above the marker ended
    uint32_t time_step = 0, time_frame = 0;
    ByteSpan mouse, joysticks;  ///< empty unless the flags ask for them
};

/// Reads a tape kept whole in memory.
class DemoTape {
public:
    /// Nothing for a file shorter than its flags.
    static std::optional<DemoTape> Open(ByteSpan file);

    uint32_t Flags() const { return flags_; }

    /// The next frame; nothing at the end of the tape, also when the last frame is cut short.
    std::optional<DemoFrame> Next();

private:
    explicit DemoTape(ByteReader reader, uint32_t flags) : reader_(reader), flags_(flags) {}

    ByteReader reader_;
    uint32_t flags_;
};

}  // namespace tesmar
