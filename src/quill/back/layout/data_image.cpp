// Evaluation of initial values.
#include "quill/back/layout/data_image.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "base/var.h"

namespace tesmar::quill {
namespace {

/// Truncates and wraps to 32 bits, as the compiled conversion does.
uint32_t Truncate(double value) {
    return std::fabs(value) < 0x1p63 ? static_cast<uint32_t>(static_cast<int64_t>(value)) : 0;
}

class DataWriter {
public:
    DataWriter(const Listing& listing, const CMachineSymbolMap& map, std::span<uint8_t> data)
        : listing_(listing), map_(map), data_(data) {}

    void WriteInitialValue(SymbolId id) {
        const Symbol& symbol = listing_[id];
        if (!symbol.InData() || symbol.initial.empty()) return;
        if (!symbol.type.IsStruct()) return EvaluateInit(map_.Offset(id), symbol.type, symbol.count, symbol.initial);

        for (const Initializer& item : symbol.initial) {
            if (const Member* member = listing_.structures[symbol.type.structure()].Find(item.member)) {
                EvaluateInit(map_.Offset(id) + member->offset, member->type, member->count, {&item, 1});
            }
        }
    }

    AddressWords TakeAddresses() { return std::move(addresses_); }

private:
    void EvaluateInit(uint32_t offset, Type type, uint32_t count, std::span<const Initializer> items) {
        const Constant& first = items.front().value;
        if (!type.IsArray()) return WriteScalar(offset, type, first);

        if (first.form == Constant::Form::Text) {
            const uint64_t size = std::min<uint64_t>(first.text.size(), listing_.SizeOf(type, count));
            std::copy_n(first.text.begin(), static_cast<size_t>(size), data_.begin() + offset);
            return;
        }
        const auto stride = static_cast<uint32_t>(listing_.SizeOf(type.Element()));
        for (uint32_t i = 0; i < count && i < items.size(); ++i) {
            WriteScalar(offset + i * stride, type.Element(), items[i].value);
        }
    }

    void WriteScalar(uint32_t offset, Type type, const Constant& value) {
        if (!type.IsArithmetic() && !type.IsPointer()) return;
        const auto size = static_cast<size_t>(listing_.SizeOf(type));
        const bool holds_address = size == 4 && !type.IsFloating();

        uint64_t bits = 0;
        if (value.form == Constant::Form::Integer || value.form == Constant::Form::Real) {
            bits = EncodeNumber(value, type.kind());
        } else if (value.form == Constant::Form::Address && holds_address) {
            bits = map_.Offset(value.symbol) + static_cast<uint32_t>(value.integer);
        }
        std::memcpy(&data_[offset], &bits, size);

        // A structure may name a member twice; only the last value counts.
        ForgetAddressAt(offset);
        if (value.form == Constant::Form::Address && holds_address) addresses_.relocations.push_back(offset);
        if (value.form == Constant::Form::FunctionAddress && holds_address) {
            addresses_.functions.push_back({offset, value.symbol});
        }
    }

    void ForgetAddressAt(uint32_t offset) {
        if (offset >= written_end_) {
            written_end_ = offset + 1;
            return;
        }
        std::erase(addresses_.relocations, offset);
        std::erase_if(addresses_.functions, [&](const FunctionReference& word) { return word.offset == offset; });
    }

    const Listing& listing_;
    const CMachineSymbolMap& map_;
    std::span<uint8_t> data_;
    AddressWords addresses_;
    uint32_t written_end_ = 0;
};

}  // namespace

uint64_t EncodeNumber(const Constant& number, Kind kind) {
    const bool is_real = number.form == Constant::Form::Real;
    const double real = is_real ? number.real : number.integer;
    const uint32_t integer = is_real ? Truncate(number.real) : static_cast<uint32_t>(number.integer);
    switch (kind) {
        case Kind::Double: return std::bit_cast<uint64_t>(real);
        case Kind::Float: return std::bit_cast<uint32_t>(static_cast<float>(real));
        case Kind::Fixed: return static_cast<uint32_t>(Var_FromFloat(real));
        default: return integer;
    }
}

AddressWords BuildDataImage(const Listing& listing, const CMachineSymbolMap& map, std::span<uint8_t> data) {
    DataWriter writer(listing, map, data);
    for (SymbolId id : map.globals()) writer.WriteInitialValue(id);
    for (uint32_t index = 0; index < listing.symbols.size(); ++index) {
        if (listing.symbols[index].storage == Storage::Static) writer.WriteInitialValue(SymbolId{index});
    }
    return writer.TakeAddresses();
}

}  // namespace tesmar::quill
