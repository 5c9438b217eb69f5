// The graphics layer on its own, with a window and a device but no scripts: for its unit tests and benchmarks.
#pragma once

#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "gfx/screen_rect.h"

namespace tesmar {

class BareGraphics {
public:
    explicit BareGraphics(ScreenSize size);
    ~BareGraphics();

    /// Makes a file that the engine's loader finds.
    void AddFile(std::string_view name, ByteSpan contents);

    /// The texts of the message boxes since the last call. Each was answered with OK.
    static std::vector<std::string> TakeMessages();

private:
    std::list<Bytes> files_;
};

}  // namespace tesmar
