// The registry is one hash table. Only valid names get in, so a lookup checks the rules only when it finds nothing.
//
// The table is open, with linear probing, and at most half full. Each slot keeps the hash beside the entry, so that a
// lookup reads a short run of adjacent slots and follows a pointer only where the hash agrees: its cost stays the same
// however many names the table holds, where a chained table would also touch its neighbours' nodes.
#include "core/objects/names.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "base/text.h"
#include "core/diag/script_errors.h"

namespace tesmar {
namespace {

constexpr size_t kLongestName = 63;

class NameTable {
public:
    NameEntry* Find(std::string_view name) const {
        const Slot* slot = SlotOf(name);
        return slot ? &slot->stored->entry : nullptr;
    }

    /// The entry of a name that the table does not hold yet.
    NameEntry& Add(std::string_view name) {
        if (2 * (count_ + 1) > slots_.size()) Grow();
        auto stored = std::make_unique<Stored>(std::string(name));
        stored->entry.name = stored->name.c_str();
        NameEntry& entry = stored->entry;
        Place({NoCaseHash{}(name), std::move(stored)});
        ++count_;
        return entry;
    }

    bool Remove(std::string_view name) {
        const Slot* slot = SlotOf(name);
        if (!slot) return false;
        Erase(static_cast<size_t>(slot - slots_.data()));
        return true;
    }

    template <class Predicate>
    void RemoveIf(Predicate doomed) {
        std::vector<Slot> kept = std::exchange(slots_, std::vector<Slot>(slots_.size()));
        count_ = 0;
        for (Slot& slot : kept) {
            if (!slot.stored || doomed(slot.stored->entry)) continue;
            Place(std::move(slot));
            ++count_;
        }
    }

    void Clear() { *this = {}; }

private:
    struct Stored {
        std::string name;
        NameEntry entry{};
    };
    struct Slot {
        size_t hash = 0;
        std::unique_ptr<Stored> stored;  // Null in a free slot.
    };

    size_t Mask() const { return slots_.size() - 1; }

    /// Fibonacci hashing spreads hashes that differ only in their low bits.
    size_t Home(size_t hash) const {
        const uint32_t mixed = static_cast<uint32_t>(hash) * 0x9E3779B9u;
        return static_cast<size_t>(uint64_t{mixed} * slots_.size() >> 32);
    }

    const Slot* SlotOf(std::string_view name) const {
        if (slots_.empty()) return nullptr;
        const size_t hash = NoCaseHash{}(name);
        for (size_t at = Home(hash); slots_[at].stored; at = (at + 1) & Mask()) {
            if (slots_[at].hash == hash && Str_EqualNoCase(slots_[at].stored->name, name)) return &slots_[at];
        }
        return nullptr;
    }

    void Place(Slot slot) {
        size_t at = Home(slot.hash);
        while (slots_[at].stored) at = (at + 1) & Mask();
        slots_[at] = std::move(slot);
    }

    void Grow() {
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.empty() ? 256 : 2 * slots_.size()));
        for (Slot& slot : old) {
            if (slot.stored) Place(std::move(slot));
        }
    }

    /// Closes the gap by moving back every later slot of the run that would otherwise become unreachable.
    void Erase(size_t gap) {
        slots_[gap] = {};
        --count_;
        for (size_t at = (gap + 1) & Mask(); slots_[at].stored; at = (at + 1) & Mask()) {
            if (((at - Home(slots_[at].hash)) & Mask()) >= ((at - gap) & Mask())) {
                slots_[gap] = std::move(slots_[at]);
                gap = at;
            }
        }
    }

    std::vector<Slot> slots_;  // A power of two in size.
    size_t count_ = 0;
};

NameTable entries;

/// These errors are shown even where the reader has asked for silence while it tries a word.
void Report(std::string_view title, std::string_view name, std::string_view text1 = {}, std::string_view text2 = {}) {
    script_errors.display = true;
    Err_Script(title, name, text1, text2);
}

void ReportKinds(std::string_view title, std::string_view name, ObjectKind wanted, ObjectKind found) {
    Report(title, name, Str_View(Obj_TypeName(wanted)), Str_View(Obj_TypeName(found)));
}

bool IsNameCharacter(char c) { return Char_IsLetter(c) || Char_IsDigit(c) || c == '_' || c == '+'; }

bool CheckName(std::string_view name) {
    if (const auto bad = std::ranges::find_if_not(name, IsNameCharacter); bad != name.end()) {
        Report("WDL syntax error -", name, "invalid character", std::string{' ', *bad});
        return false;
    }
    if (name.size() > kLongestName) Report("String length", name);
    return !name.empty() && name.size() <= kLongestName;
}

bool IsCleared(ObjectKind kind, uint32_t flags) {
    switch (kind) {
        case ObjectKind::kString:
        case ObjectKind::kEngineVariable: return false;
        case ObjectKind::kFont:
        case ObjectKind::kBmap:
        case ObjectKind::kSound: return flags & kClearResourceNames;
        default: return flags & kClearScriptNames;
    }
}

}  // namespace

AddedName ObjName_Add(std::string_view name, ObjectKind kind, void* object, NameReuse reuse) {
    if (NameEntry* entry = ObjName_Peek(name)) {
        entry->used = true;
        const bool conflict = kind != ObjectKind::kAny && entry->object && entry->kind != kind;
        if (conflict || reuse == NameReuse::kReport) ReportKinds("Double definition", name, kind, entry->kind);
        return {conflict ? nullptr : entry, false};
    }
    if (!CheckName(name)) return {};
    NameEntry& entry = entries.Add(name);
    entry = {entry.name, kind, false, object};
    return {&entry, true};
}

NameEntry* ObjName_Find(std::string_view name, ObjectKind kind) {
    NameEntry* entry = ObjName_Peek(name);
    if (!entry) {
        CheckName(name);
        return nullptr;
    }
    entry->used = true;
    if (kind == ObjectKind::kAny) return entry;
    if (!entry->object) return nullptr;
    if (entry->kind == kind) return entry;
    ReportKinds("Wrong typ", name, kind, entry->kind);
    return nullptr;
}

NameEntry* ObjName_Peek(std::string_view name) { return entries.Find(name); }

bool ObjName_Remove(std::string_view name) { return entries.Remove(name); }

void ObjName_Clear(uint32_t flags) {
    entries.RemoveIf([flags](const NameEntry& entry) { return IsCleared(entry.kind, flags); });
}

void ObjName_Reset() { entries.Clear(); }

}  // namespace tesmar
