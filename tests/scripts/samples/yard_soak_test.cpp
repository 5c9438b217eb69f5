// Gem Yard played for a long time, and what the process holds round after round. A bare device beside it shows how much
// of the committed memory the graphics runtime keeps for itself. Both draw, so they run on a desktop of their own.
//@ desktop
#include <d3d9.h>
#include <d3dx9.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <type_traits>

#include "platform/com_ptr.h"
#include "platform/handles.h"
#include "platform/process_memory.h"
#include "sample_play.h"

namespace tesmar {
namespace {

/// A leak of a few kilobytes a frame, or of a megabyte a round, is more than this over any number of rounds. The
/// private pages of the first rounds differ by a few dozen kilobytes at most.
constexpr long kPrivateSlackKb = 1024;

/// What the engine held before a level, from its "Resources" log line.
struct Resources {
    long blocks, heap_bytes, handles, committed_kb, private_kb;
};
std::vector<Resources> FindResources(const std::string& log) {
    const std::regex pattern(
        "Resources before the level: ([0-9]+) blocks ([0-9]+) bytes heap ([0-9]+) handles "
        "([0-9]+) KB committed ([0-9]+) KB private");
    std::vector<Resources> found;
    for (std::sregex_iterator line(log.begin(), log.end(), pattern), end; line != end; ++line) {
        found.push_back({std::stol((*line)[1]), std::stol((*line)[2]), std::stol((*line)[3]), std::stol((*line)[4]),
                         std::stol((*line)[5])});
    }
    return found;
}

/// Rounds of Gem Yard, 400 frames each: the hero walks to a gem and saves, walks into the crates and loads, the window
/// is resized twice, and the yard is opened afresh. After the first round has filled the engine's caches, no later
/// round may leave more behind. TESMAR_SOAK_ROUNDS sets the number of rounds; 50 of them are 20,000 frames.
///
/// The system's count of committed memory is printed, not held: under the runtime it grows by about 4.5 MB a round
/// while the private pages of the address space stay put (in 50 rounds, 193 to 416 MB against 90.4 to 90.7 MB), and
/// BareDeviceKeepsItsPagesThroughResets below shows the runtime doing the same without the engine.
TEST(Samples, YardLastsRoundAfterRound) {
    const char* rounds_setting = std::getenv("TESMAR_SOAK_ROUNDS");
    const int rounds = std::max(2, rounds_setting ? std::atoi(rounds_setting) : 3);
    constexpr int kFramesPerRound = 400;

    ScriptTest game("soak.c", ReadWholeFile(ScriptsFolder() / "samples" / "data" / "soak.c").value());
    PlayShipped(game, "yard", "soak.c");
    DemoTape tape;
    for (int round = 0; round < rounds; ++round) {
        const int start = round * kFramesPerRound;
        tape.Press(start + 20, 'W').Release(start + 100, 'W').Tap(start + 110, VK_F2);
        tape.Press(start + 130, 'W').Release(start + 250, 'W').Tap(start + 260, VK_F3);
        tape.Tap(start + 300, VK_F6).Tap(start + 340, VK_F6).Tap(start + kFramesPerRound - 2, VK_F5);
    }
    game.folder.Write("tape.rec", tape.Close(rounds * kFramesPerRound + 40).Build());
    game.With("options -RPL").With("without -NS").With("timeout " + std::to_string(120 + rounds * 90));
    game.With("log Round " + std::to_string(rounds + 1) + " after");
    game.Run();

    const std::string log = game.folder.Log();
    const std::vector<Resources> held = FindResources(log);
    ASSERT_EQ(held.size(), rounds + 1u) << "one line at the start and one after each round";
    const Resources &first = held[1], &last = held.back();
    for (size_t i = 1; i < held.size(); ++i) {
        std::printf("after round %zu: %ld blocks, %ld bytes, %ld handles, %ld KB committed, %ld KB private\n", i,
                    held[i].blocks, held[i].heap_bytes, held[i].handles, held[i].committed_kb, held[i].private_kb);
    }
    EXPECT_LE(last.blocks, first.blocks);
    EXPECT_LE(last.heap_bytes, first.heap_bytes + 16) << "the round's number is a digit longer in a news line";
    EXPECT_LE(last.handles, first.handles);
    EXPECT_LE(last.private_kb, first.private_kb + kPrivateSlackKb);
    std::printf("committed memory grew by %ld KB a round, the private pages by %ld KB\n",
                (last.committed_kb - first.committed_kb) / (rounds - 1),
                (last.private_kb - first.private_kb) / (rounds - 1));
    EXPECT_EQ(log.find("The device is still held"), std::string::npos)
        << "a texture, buffer or shader was not released";

    const std::regex round_line("\nRound [0-9]+ after ([0-9]+) device resets");
    std::vector<int> reset_counts;
    for (std::sregex_iterator line(log.begin(), log.end(), round_line), end; line != end; ++line) {
        reset_counts.push_back(std::stoi((*line)[1]));
    }
    ASSERT_EQ(reset_counts.size(), rounds + 1u);
    EXPECT_EQ(reset_counts.back() - reset_counts.front(), 2 * rounds);
    const std::regex loaded("\nloaded at");
    EXPECT_EQ(std::distance(std::sregex_iterator(log.begin(), log.end(), loaded), std::sregex_iterator()), rounds);
}

/// The yard's window resized back and forth a frame apart, which resets the device each time, between two openings of
/// the yard: whatever a reset makes again must be let go of again, so the tagged heap, the handles and the private
/// pages before the third opening are those before the second, 48 resets earlier. The runtime's own mappings lie
/// outside all three: committed memory is printed, not held.
TEST(Samples, YardKeepsItsHeapHandlesAndPrivatePagesThroughSizeChanges) {
    constexpr int kChanges = 48;
    const std::string script = R"(
#define main yard_main
#include "main.c"
#undef main

void main() {
    set_up();
    var openings = 0;
    var change = 0;
    while (openings < 3) {
        level_load("yard.wmb");
        openings += 1;
        wait(3);
        for (change = 0; change < CHANGES && openings < 3; change++) {
            if (screen_size.x == 1024) video_set(800, 600, 0, 2); else video_set(1024, 768, 0, 2);
            wait(1);
        }
    }
    diag("\nchanged");
    sys_exit(NULL);
}
)";
    ScriptTest game("resize.c", "#define CHANGES " + std::to_string(kChanges) + "\n" + script);
    PlayShipped(game, "yard", "resize.c");
    game.With("log changed").With("timeout 300");
    game.Run();

    const std::vector<Resources> held = FindResources(game.folder.Log());
    ASSERT_EQ(held.size(), 3u);
    const Resources &before = held[1], &after = held[2];
    std::printf("%d changes of size: committed memory grew by %ld KB a change, the private pages by %ld KB in all\n",
                kChanges, (after.committed_kb - before.committed_kb) / kChanges, after.private_kb - before.private_kb);
    EXPECT_LE(after.blocks, before.blocks);
    EXPECT_LE(after.handles, before.handles);
    EXPECT_LE(after.private_kb, before.private_kb + kPrivateSlackKb);
    EXPECT_EQ(game.folder.Log().find("The device is still held"), std::string::npos);
}

/// What the process holds now, in kilobytes.
struct Memory {
    long committed_kb, private_kb;
};
Memory MeasureMemory() {
    const ProcessMemory memory = Process_MeasureMemory();
    return {static_cast<long>(memory.committed / 1024), static_cast<long>(memory.private_pages / 1024)};
}

/// A device of its own, with shaders that differ only in a constant.
class BareDevice {
public:
    static constexpr int kShaders = 20;

    BareDevice() {
        const WNDCLASSA type = {
            .lpfnWndProc = DefWindowProcA, .hInstance = GetModuleHandleA(nullptr), .lpszClassName = "bare"};
        RegisterClassA(&type);
        window_.reset(CreateWindowA("bare", "bare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr,
                                    type.hInstance, nullptr));
        d3d_ = ComPtr<IDirect3D9>::Adopt(Direct3DCreate9(D3D_SDK_VERSION));
        params_ = {.BackBufferWidth = 320,
                   .BackBufferHeight = 240,
                   .BackBufferFormat = D3DFMT_X8R8G8B8,
                   .BackBufferCount = 1,
                   .SwapEffect = D3DSWAPEFFECT_DISCARD,
                   .hDeviceWindow = window_.get(),
                   .Windowed = TRUE,
                   .EnableAutoDepthStencil = TRUE,
                   .AutoDepthStencilFormat = D3DFMT_D24S8,
                   .PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE};
        if (!d3d_ || FAILED(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_.get(),
                                               D3DCREATE_HARDWARE_VERTEXPROCESSING, &params_, device_.Put()))) {
            return;
        }
        for (int i = 0; i < kShaders; ++i) {
            vertex_shaders_[i] = Assemble<IDirect3DVertexShader9>(
                "vs_2_0\ndcl_position v0\ndcl_color v1\ndef c0, %d.0, 0.001, 1, 0\nmov oPos, v0\nadd oD0, v1, c0.x\n",
                i);
            pixel_shaders_[i] = Assemble<IDirect3DPixelShader9>(
                "ps_2_0\ndcl v0\ndef c0, %d.0, 0.5, 1, 0\nmul r0, v0, c0.y\nadd r0, r0, c0.x\nmov oC0, r0\n", i);
        }
    }
    bool Ready() const {
        const auto made = [](const auto& shader) { return static_cast<bool>(shader); };
        return device_ && std::ranges::all_of(vertex_shaders_, made) && std::ranges::all_of(pixel_shaders_, made);
    }

    /// A frame with a triangle from each pair of shaders.
    void Draw() {
        struct Vertex {
            float x, y, z;
            D3DCOLOR colour;
        };
        const Vertex triangle[] = {{0, 0, 0.5f, 0xffffffff}, {0.5f, 0, 0.5f, 0xffffffff}, {0, 0.5f, 0.5f, 0xffffffff}};
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0);
        device_->BeginScene();
        device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        for (int i = 0; i < kShaders; ++i) {
            device_->SetVertexShader(vertex_shaders_[i].Get());
            device_->SetPixelShader(pixel_shaders_[i].Get());
            device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(Vertex));
        }
        device_->EndScene();
        device_->Present(nullptr, nullptr, nullptr, nullptr);
    }

    /// Resizes the back buffer, between two sizes, as the engine does when its window is resized.
    bool Reset() {
        params_.BackBufferWidth = params_.BackBufferWidth == 320 ? 400 : 320;
        params_.BackBufferHeight = params_.BackBufferHeight == 240 ? 300 : 240;
        return SUCCEEDED(device_->Reset(&params_));
    }

private:
    template <typename Shader>
    ComPtr<Shader> Assemble(const char* pattern, int number) {
        char text[160];
        std::snprintf(text, sizeof text, pattern, number);
        ComPtr<ID3DXBuffer> code;
        ComPtr<Shader> shader;
        if (FAILED(D3DXAssembleShader(text, std::strlen(text), nullptr, nullptr, 0, code.Put(), nullptr)))
            return shader;
        const auto* tokens = static_cast<const DWORD*>(code->GetBufferPointer());
        if constexpr (std::is_same_v<Shader, IDirect3DVertexShader9>) {
            device_->CreateVertexShader(tokens, shader.Put());
        } else {
            device_->CreatePixelShader(tokens, shader.Put());
        }
        return shader;
    }

    // Declared in the order in which they are made, so that they go in the reverse one.
    Owned<HWND, DestroyWindow> window_;
    ComPtr<IDirect3D9> d3d_;
    ComPtr<IDirect3DDevice9> device_;
    D3DPRESENT_PARAMETERS params_{};
    std::array<ComPtr<IDirect3DVertexShader9>, kShaders> vertex_shaders_;
    std::array<ComPtr<IDirect3DPixelShader9>, kShaders> pixel_shaders_;
};

/// Without the engine, a device that draws with twenty pairs of shaders and is reset between frames: the private pages
/// of the address space hold, which is what the yard is held to. The committed memory that the system counts is
/// printed; under the runtime it grows with every reset that is followed by drawing, by about 200 KB for each pair of
/// shaders.
TEST(Samples, BareDeviceKeepsItsPagesThroughResets) {
    constexpr int kResets = 8;
    BareDevice bare;
    ASSERT_TRUE(bare.Ready());
    bare.Draw();
    ASSERT_TRUE(bare.Reset());
    bare.Draw();
    const Memory before = MeasureMemory();
    for (int i = 0; i < kResets; ++i) {
        ASSERT_TRUE(bare.Reset());
        bare.Draw();
    }
    const Memory after = MeasureMemory();
    std::printf(
        "a bare device with %d pairs of shaders, reset %d times: committed memory grew by %ld KB a reset, the "
        "private pages by %ld KB\n",
        BareDevice::kShaders, kResets, (after.committed_kb - before.committed_kb) / kResets,
        (after.private_kb - before.private_kb) / kResets);
    EXPECT_LE(after.private_kb, before.private_kb + kPrivateSlackKb);
}

}  // namespace
}  // namespace tesmar
