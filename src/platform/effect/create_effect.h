// Makes an ID3DXEffect from text or from a compiled effect, on every system.
//
// Windows compiles effect text itself. Wine loads compiled effects and compiles single shaders, but cannot compile the
// frame around them; there we read that frame (parser.h), have the system compile each shader, and write a compiled
// effect (writer.h) for it to load. Either way the caller gets the system's own effect object.
#pragma once

#include <d3dx9.h>

#include "base/bytes.h"

namespace tesmar {

/// As D3DXCreateEffect. An error in the text itself reads "(line): ...", one in an included text "name(line): ...".
HRESULT CreateEffect(IDirect3DDevice9* device, ByteSpan source, const D3DXMACRO* macros, ID3DXInclude* includes,
                     DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect, ID3DXBuffer** errors);

}  // namespace tesmar
