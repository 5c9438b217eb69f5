// script_host.exe: tesmar.exe for unattended runs. It answers message boxes and posts input as its plan says.
#include <windows.h>

#include <deque>
#include <fstream>
#include <map>

#include "box_watcher.h"
#include "host_plan.h"
#include "tesmar.h"

TESMAR_API int tesmar_exit_status();

namespace tesmar {
namespace {

struct Plan {
    std::deque<BoxAnswer> answers;
    std::multimap<int, MSG> messages_by_frame;
};

Plan ReadPlan() {
    Plan plan;
    std::ifstream file(kHostPlanFile);
    for (std::string order; file >> order;) {
        if (order == "answer") {
            file >> order;
            plan.answers.push_back(order == "cancel" ? BoxAnswer::kCancel : BoxAnswer::kOk);
        } else {
            int frame;
            MSG message{};
            file >> frame >> message.message >> message.wParam >> message.lParam;
            plan.messages_by_frame.emplace(frame, message);
        }
    }
    return plan;
}

void RunFrames(HWND window, const Plan& plan) {
    int frame = 0;
    do {
        for (auto [due, end] = plan.messages_by_frame.equal_range(++frame); due != end; ++due) {
            PostMessageA(window, due->second.message, due->second.wParam, due->second.lParam);
        }
    } while (engine_frame());
}

int Run(const char* command_line) {
    Plan plan = ReadPlan();
    std::ofstream boxes(kHostBoxesFile, std::ios::binary);
    BoxWatcher watcher([&](const std::string& box) {
        boxes << box << '\0' << std::flush;
        // A box that nobody expected has failed the test already; cancelling it saves sitting through a thousand more.
        if (plan.answers.empty()) return BoxAnswer::kCancel;
        const BoxAnswer answer = plan.answers.front();
        plan.answers.pop_front();
        return answer;
    });
    if (ENGINE_VARS* vars = engine_open(command_line, 0)) {
        RunFrames(static_cast<HWND>(vars->hWnd), plan);
        engine_close();
    }
    return tesmar_exit_status();
}

}  // namespace
}  // namespace tesmar

int WINAPI WinMain(HINSTANCE, HINSTANCE, char* command_line, int) { return tesmar::Run(command_line); }
