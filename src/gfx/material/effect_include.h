// What an effect gets for `#include <name>`: the section of "default.fx" that opens with the line "//section: name".
#pragma once

#include <d3dx9.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tesmar {

/// The sections of such a file, each starting with "//" and its name.
std::vector<std::string> Effect_SplitSections(std::string_view text);

class CIncludeManager final : public ID3DXInclude {
public:
    /// Yields the first section whose name starts with `name`, or an empty text. Fails if the file is missing.
    HRESULT __stdcall Open(D3DXINCLUDE_TYPE type, const char* name, const void* parent, const void** data,
                           UINT* size) override;
    HRESULT __stdcall Close(const void*) override { return S_OK; }

    /// Makes the next include read the file again.
    void Forget() { sections_.reset(); }

private:
    std::optional<std::vector<std::string>> sections_;
};

}  // namespace tesmar
