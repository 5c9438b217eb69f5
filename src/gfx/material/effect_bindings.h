// The parameters of an effect that take their values from script variables: "tint_var" from the `var`s of `tint`,
// "tint_flt" from its floats, "mask_bmap" from the bitmap `mask`. Names are looked up once, when the effect is
// compiled.
#pragma once

#include <d3dx9.h>

#include <optional>
#include <string>
#include <vector>

#include "script/compiled_program.h"

namespace tesmar {

struct BMAP;

class EffectBindings {
public:
    /// Binds the parameter if its type and name ask for that.
    void Add(D3DXHANDLE parameter, const D3DXPARAMETER_DESC& description);

    bool Empty() const { return numbers_.empty() && textures_.empty(); }

    /// Gives the parameters the present values of their variables.
    void Apply(ID3DXEffect& effect);

    /// Unbinds a bitmap that is about to be removed.
    void Forget(const BMAP* bitmap);

private:
    void AddTexture(D3DXHANDLE parameter, const std::string& name);
    void AddNumbers(D3DXHANDLE parameter, size_t capacity, const std::string& name, bool fixed_point);

    enum class Order { AsStored, Position, Color };

    struct Numbers {
        D3DXHANDLE parameter;
        std::optional<CompiledVariable> variable;
        bool fixed_point;
        Order order;
        std::vector<float> values;  ///< as many as both the variable and the parameter hold
    };

    struct Texture {
        D3DXHANDLE parameter;
        void* const* pointer;  ///< the pointer variable of that name, if there is one
        BMAP* bitmap;          ///< otherwise the bitmap of that name
    };

    std::vector<Numbers> numbers_;
    std::vector<Texture> textures_;
};

}  // namespace tesmar
