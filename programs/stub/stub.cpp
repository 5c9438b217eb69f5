// PE.DAT: the executable that a Quill program with a WinMain is joined to. It finds the module image in a section of
// its own file, binds it to the run-time functions and to the libraries that it names, and runs it.
#include <windows.h>

#include "quill/back/export/executable.h"
#include "quill/back/load/runtime_table.h"
#include "quill/back/module/image.h"

namespace tesmar::quill {
namespace {

/// The module's section as it lies in memory; empty if the stub is run as it is.
std::span<uint8_t> FindModuleSection(HINSTANCE instance) {
    auto* const base = reinterpret_cast<uint8_t*>(instance);
    auto* const headers =
        reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    for (const IMAGE_SECTION_HEADER& section :
         std::span(IMAGE_FIRST_SECTION(headers), headers->FileHeader.NumberOfSections)) {
        if (ByteReader(section.Name).FixedText(sizeof section.Name) == kModuleSectionName) {
            return {base + section.VirtualAddress, section.Misc.VirtualSize};
        }
    }
    return {};
}

uint32_t ResolveImport(const std::string& name, const std::string& library_export) {
    void* const function = Runtime_FindImport(name, library_export);
    return reinterpret_cast<uintptr_t>(function ? function : reinterpret_cast<void*>(Runtime_FunctionError));
}

int Run(HINSTANCE instance, const char* command_line, int show) {
    const std::span<uint8_t> section = FindModuleSection(instance);
    const std::optional<ModuleImage> image = ModuleImage::Open(section);
    if (!image) {
        MessageBoxA(nullptr, "The program in this file is missing or damaged.", "Error", MB_ICONERROR);
        return 1;
    }
    Linker_BindModule(*image, reinterpret_cast<uintptr_t>(section.data()), ResolveImport);
    return Runtime_CallWinMain(section.data(), command_line, show);
}

}  // namespace
}  // namespace tesmar::quill

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, char* command_line, int show) {
    return tesmar::quill::Run(instance, command_line, show);
}
