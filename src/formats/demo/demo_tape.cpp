// A frame is handed out only when it is whole, so a cut tape ends cleanly at its last complete frame.
#include "formats/demo/demo_tape.h"

namespace tesmar {

std::optional<DemoTape> DemoTape::Open(ByteSpan file) {
    ByteReader reader(file);
    const uint32_t flags = reader.U32();
    if (!reader.Ok()) return std::nullopt;
    return DemoTape(reader, flags);
}

std::optional<DemoFrame> DemoTape::Next() {
    DemoFrame frame;
    while (reader_.Remaining() >= sizeof(DemoRecord)) {
        const DemoRecord record = reader_.Read<DemoRecord>();
        if (record.code < kDemoFrameMarker) {
            frame.messages.push_back(record);
            continue;
        }
        if (record.code > kDemoFrameMarker) return frame;
        if (flags_ & kDemoMouse) frame.mouse = reader_.Take(kDemoMouseBytes);
        if (flags_ & kDemoJoysticks) frame.joysticks = reader_.Take(kDemoJoystickBytes);
        if (!reader_.Ok()) return std::nullopt;
        frame.has_times = true;
        frame.time_step = record.a;
        frame.time_frame = record.b;
        return frame;
    }
    return std::nullopt;
}

}  // namespace tesmar
