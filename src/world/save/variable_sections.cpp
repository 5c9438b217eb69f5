// Saves and restores variables, strings, bitmaps and registered memory. Each reader is a template that serves both to
// check a section and to restore it, so the two cannot disagree about its layout.
#include "world/save/variable_sections.h"

#include <algorithm>
#include <span>

#include "base/text.h"
#include "core/files/save_buffer.h"
#include "core/memory/heap.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "core/objects/variables.h"
#include "core/state.h"
#include "generated/constants/save_sections.h"
#include "gfx/bitmap/bmap.h"
#include "script/host/globals.h"

namespace tesmar {
namespace {

// Every section here pairs a writer with a reader that takes the same fields back in the same
// order from one shared save buffer. Readers compare sizes, counts and handles with the objects of
// the running game and return false at the first mismatch. In Quill mode the script host supplies
// the data of the variable and info sections; otherwise the engine's own variable list does. The
// functions at the end bind each writer and its two reader passes to a section bit.
constexpr size_t kMaxStructs = 1023;
constexpr SavePass kCheck = SavePass::kCheck, kRestore = SavePass::kRestore;

// Views of memory that belongs to the script. The order of registration is the layout of the
// section, since no address or size is written with the bytes; the same blocks must be registered
// in the same order before a load.
std::vector<std::span<uint8_t>> structs;

/// Writes the size in bytes of what `write` writes after it.
template <class Write>
void WriteSized(Write write) {
    ByteWriter& out = SaveBuf_Writer();
    const size_t start = out.Size();
    // Holds the place of the size, which is known only afterwards. If it stands at 40 and the
    // buffer ends at 56, the patch stores 56 - 40 - 4 = 12.
    out.U32(0);
    write(out);
    out.Patch<uint32_t>(start, out.Size() - start - sizeof(uint32_t));
}

/// Writes the number that `write` returns, of the records that it writes after it.
template <class Write>
void WriteCounted(Write write) {
    ByteWriter& out = SaveBuf_Writer();
    const size_t start = out.Size();
    out.U32(0);
    // The argument is evaluated before Patch runs, so all records are written by the time their
    // number replaces the zero.
    out.Patch<uint32_t>(start, write(out));
}

/// Takes the next bytes, and copies them to `target` if they are all there and are wanted.
bool ReadBlock(ByteReader& in, std::span<std::byte> target, bool wanted) {
    const ByteSpan bytes = in.Take(target.size());
    // Bytes that are not wanted have still been taken, which leaves the reader where a restore
    // would leave it.
    if (wanted) std::ranges::copy(std::as_bytes(bytes), target.begin());
    return in.Ok();
}

void WriteElements(ByteWriter& out, WdlVariable& variable) {
    out.U32(variable.Values().size());
    out.Array(variable.Values());
}

bool ReadElements(ByteReader& in, WdlVariable& variable, bool wanted) {
    // A variable whose element count has changed since the save is refused before its values are
    // touched: 10 saved elements do not load into an array of 12.
    return in.U32() == variable.Values().size() && ReadBlock(in, std::as_writable_bytes(variable.Values()), wanted);
}

void SaveGlobals(GlobalsSelection set) {
    WriteSized([&](ByteWriter&) { Quill_SaveGlobals(set); });
}

bool ReadGlobals(GlobalsSelection set, SavePass pass) {
    ByteReader& in = SaveBuf_Reader();
    const uint32_t size = in.U32();
    // Quill_LoadGlobals is given no size, so the saved size has to match what the host needs now
    // before that call is made.
    if (size != Quill_GlobalsSize(set) || !in.Require(size)) return false;
    if (pass == kRestore) {
        Quill_LoadGlobals(set);
    } else {
        in.Skip(size);
    }
    return true;
}

void SaveVariables() {
    if (Engine_InMode(MODE_QUILL)) return SaveGlobals(GlobalsSelection::kGameState);
    WriteSized([](ByteWriter& out) {
        // Info and unsaved variables are written too, without index or name. The position in the
        // list is all that identifies a variable; ReadVariables does the filtering.
        for (WdlVariable* variable = Var_First(); variable; variable = variable->next) WriteElements(out, *variable);
    });
}

template <SavePass pass>
bool ReadVariables() {
    if (Engine_InMode(MODE_QUILL)) return ReadGlobals(GlobalsSelection::kGameState, pass);
    // A reader limited to this section lets the AtEnd test below refuse a file with more variables
    // than the list has now.
    ByteReader in = SaveBuf_Reader().Sub(SaveBuf_Reader().U32());
    for (WdlVariable* variable = Var_First(); variable; variable = variable->next) {
        // Variables with either bit keep their current values, but their bytes are read past so
        // that the next variable lines up.
        const bool wanted = pass == kRestore && !(variable->header & (kVarInfoBit | kVarNoSaveBit));
        if (!ReadElements(in, *variable, wanted)) return false;
    }
    return in.AtEnd();
}

/// The class of a local variable has the info bit too.
bool IsInfo(const WdlVariable& variable) { return (variable.header & (kVarInfoBit | kVarNoSaveBit)) == kVarInfoBit; }

void SaveInfo() {
    if (Engine_InMode(MODE_QUILL)) return SaveGlobals(GlobalsSelection::kInfo);
    WriteCounted([](ByteWriter& out) {
        uint32_t count = 0;
        for (WdlVariable* variable = Var_First(); variable; variable = variable->next) {
            if (!IsInfo(*variable)) continue;
            // Only some variables are written here, so each record carries the index by which
            // ReadInfo finds its variable again.
            out.U32(Handle_Index(variable->header));
            WriteElements(out, *variable);
            ++count;
        }
        return count;
    });
}

template <SavePass pass>
bool ReadInfo() {
    if (Engine_InMode(MODE_QUILL)) return ReadGlobals(GlobalsSelection::kInfo, pass);
    ByteReader& in = SaveBuf_Reader();
    for (uint32_t left = in.U32(); left > 0; --left) {
        WdlVariable* variable = Var_ForIndex(in.U32());
        if (!variable || !ReadElements(in, *variable, pass == kRestore)) return false;
    }
    return true;
}

void SaveStrings() {
    WriteSized([](ByteWriter& out) {
        for (const STRING* string = Str_List().First(); string; string = string->next) {
            // True unless the changed bit is set and the engine bit is clear.
            if ((string->flags & (kStringChanged | kStringEngine)) != kStringChanged) continue;
            out.U32(string->handle);
            out.Text(Str_View(string->text));
        }
    });
}

template <SavePass pass>
bool ReadStrings() {
    ByteReader in = SaveBuf_Reader().Sub(SaveBuf_Reader().U32());
    // No count is stored; the section's size ends the loop. Ok is tested before a record is used,
    // as it may be cut off.
    while (!in.AtEnd()) {
        STRING* string = Str_ForHandle(in.U32());
        const std::string_view text = in.Text();
        if (!in.Ok() || !string || (string->flags & kStringEngine)) return false;
        // The capacity must exceed the length: with a capacity of 16, 15 characters fit and 16 do
        // not, unless the string can grow.
        if (text.size() >= string->capacity && !(string->flags & kStringGrowable)) return false;
        if (pass == kCheck) continue;
        String_SetText(string, text);
        // SaveStrings selects by this mark, so a restored text is also in the next saved game.
        Str_MarkChanged(string);
    }
    return in.Ok();
}

void SaveBitmaps() {
    WriteCounted([](ByteWriter& out) {
        uint32_t count = 0;
        for (const BMAP* bitmap = Bmap_First(); bitmap; bitmap = bitmap->next) {
            if (!(bitmap->flags & kBmapCaptured) || !bitmap->pixels || (bitmap->flags & kBmapFileImage)) continue;
            out.I32(bitmap->handle);
            WriteSized([&](ByteWriter&) {
                // The format serves as the number of bytes per pixel. Widening the first factor
                // makes the whole product size_t.
                out.Append(bitmap->pixels, size_t(bitmap->width) * bitmap->height * bitmap->format);
            });
            ++count;
        }
        return count;
    });
}

/// The bytes of one pixel, which depend on the device that the picture was taken on; 0 if it has another size.
int PixelSize(const BMAP& bitmap, size_t size) {
    constexpr uint64_t kLargestPixel = 4;
    const uint64_t pixels = uint64_t(bitmap.width) * bitmap.height;
    // A picture of 64 by 32 has 2048 pixels: 6144 bytes give 3, while 5000 do not divide evenly
    // and give 0. Testing for no pixels first avoids a division by zero.
    return pixels != 0 && size % pixels == 0 && size / pixels <= kLargestPixel ? static_cast<int>(size / pixels) : 0;
}

bool RestoreBitmap(BMAP& bitmap, ByteSpan saved) {
    // The new memory is obtained before the old pixels are freed, so a failed allocation leaves
    // the bitmap as it was.
    auto* pixels = static_cast<uint8_t*>(Mem_Alloc(saved.size(), "SMP"));
    if (!pixels) return false;
    std::ranges::copy(saved, pixels);
    Bmap_FreePixels(&bitmap);
    bitmap.pixels = pixels;
    // The format follows the saved bytes, whatever format the bitmap had before.
    bitmap.format = PixelSize(bitmap, saved.size());
    bitmap.row_length = 0;
    // The pixels no longer come from the bitmap's file and have no stored mipmaps. The captured
    // bit makes SaveBitmaps include them again.
    bitmap.flags = (bitmap.flags & ~(kBmapFileImage | kBmapStoredMips | kBmapStoredMipsMask)) | kBmapCaptured;
    return true;
}

template <SavePass pass>
bool ReadBitmaps() {
    ByteReader& in = SaveBuf_Reader();
    for (uint32_t left = in.U32(); left > 0 && in.Ok(); --left) {
        BMAP* bitmap = Bmap_FromHandle(in.I32());
        const ByteSpan pixels = in.Take(in.U32());
        // A bitmap that no longer exists is no failure, unlike a missing variable or string. Its
        // pixels have been taken already, so the next record follows.
        if (!bitmap) continue;
        // The size is tested in both passes, but memory is allocated only in the second, so a
        // restore can still fail after a successful check.
        if (PixelSize(*bitmap, pixels.size()) == 0 || (pass == kRestore && !RestoreBitmap(*bitmap, pixels)))
            return false;
    }
    return in.Ok();
}

void SaveEngineVariables() {
    for (const EngVar& variable : EngVar_Records()) {
        // Neither size nor name is written, so the order of the records and their unsaved flags
        // define the layout.
        if (!(variable.flags & kEngVarUnsaved)) SaveBuf_Writer().Write(variable.vector);
    }
}

template <SavePass pass>
bool ReadEngineVariables() {
    return std::ranges::all_of(EngVar_Records(), [](EngVar& variable) {
        // True without reading anything, which lets all_of go on to the next record.
        return (variable.flags & kEngVarUnsaved) ||
               ReadBlock(SaveBuf_Reader(), std::as_writable_bytes(std::span(variable.values)), pass == kRestore);
    });
}

void SaveStructs() {
    for (std::span<uint8_t> block : structs) SaveBuf_Writer().Append(block);
}

template <SavePass pass>
bool ReadStructs() {
    return std::ranges::all_of(structs, [](std::span<uint8_t> block) {
        return ReadBlock(SaveBuf_Reader(), std::as_writable_bytes(block), pass == kRestore);
    });
}

}  // namespace

SaveSection Save_VariableSection() { return {SV_VARS, SaveVariables, ReadVariables<kRestore>, ReadVariables<kCheck>}; }

SaveSection Save_InfoSection() { return {SV_INFO, SaveInfo, ReadInfo<kRestore>, ReadInfo<kCheck>}; }

SaveSection Save_StringSection() { return {SV_STRINGS, SaveStrings, ReadStrings<kRestore>, ReadStrings<kCheck>}; }

SaveSection Save_BitmapSection() { return {SV_BMAPS, SaveBitmaps, ReadBitmaps<kRestore>, ReadBitmaps<kCheck>}; }

SaveSection Save_EngineVariableSection() {
    // The last value clears has_marker, which the other sections here leave true.
    return {SV_SYS, SaveEngineVariables, ReadEngineVariables<kRestore>, ReadEngineVariables<kCheck>, false};
}

SaveSection Save_StructSection() { return {SV_STRUCT, SaveStructs, ReadStructs<kRestore>, ReadStructs<kCheck>}; }

bool Save_AddStruct(void* address, size_t size) {
    if (structs.size() == kMaxStructs) return false;
    // Only address and size are kept, and duplicates are not looked for: a block added twice is
    // saved twice.
    structs.emplace_back(static_cast<uint8_t*>(address), size);
    return true;
}

void Save_ForgetStructs() { structs.clear(); }

}  // namespace tesmar
