// The library is loaded by hand, so that the many runs of this program that only start a host do not pay for it.
#include "hosted_engine.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace tesmar {

HostedEngine::HostedEngine()
    : watcher_([this](const std::string& box) {
          boxes_.push_back(box);
          return answer;
      }) {
    std::filesystem::current_path(folder.Path());
}

HostedEngine::~HostedEngine() {
    if (vars) Close();
    EXPECT_EQ(boxes_, std::vector<std::string>{}) << "unexpected boxes";
    std::filesystem::current_path(StageFolder());
}

::ENGINE_VARS* HostedEngine::Open(std::string_view command_line, std::string_view options, int32_t debug) {
    const std::string line = std::string(command_line) + ' ' + std::string(options);
    return vars = EXPORTED(engine_open)(line.c_str(), debug);
}

bool HostedEngine::Frames(int count) {
    const auto frame = EXPORTED(engine_frame);
    while (count > 0 && frame()) --count;
    return count == 0;
}

int HostedEngine::Close() {
    vars = nullptr;
    return EXPORTED(engine_close)();
}

void* HostedEngine::Export(const char* name) {
    static const HMODULE library = LoadLibraryW((StageFolder() / "tesmar.dll").c_str());
    return reinterpret_cast<void*>(GetProcAddress(library, name));
}

}  // namespace tesmar
