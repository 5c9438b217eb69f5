// The WDL function records, and function values of both languages: see function.h and compiler/script_function.h.
//
// Records lie in a few large chunks. That makes an id an index, and lets any pointer be recognised as a record by its
// address alone, without reading through it.
#include "script/function.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/text.h"
#include "core/diag/script_errors.h"
#include "core/objects/names.h"
#include "core/state.h"
#include "platform/executable_memory.h"
#include "script/compiled_program.h"
#include "script/compiler/script_function.h"
#include "script/tasks/scheduler.h"
#include "script/text/reader.h"

namespace tesmar {
namespace {

// Stores WDL function records and translates function values of both languages to and from names
// and handles. Name lookup goes by the engine mode, while lookup by value or handle tries the WDL
// records first and then the compiled program, if one is set. A record is what callers point to,
// so it never moves; its body is owned separately in FunctionStorage. Records are only ever added,
// until Func_FreeAll drops them all at once.
constexpr size_t kChunkSize = 4096;
using Chunk = std::array<ScriptFunction, kChunkSize>;

/// What an instruction counts for in the script's code size, besides its code.
constexpr uint32_t kInstructionSize = 64;

/// What belongs to a record without being needed to call it.
struct FunctionStorage {
    // Owns the body that the record points to with a plain pointer; Func_SetBody changes both
    // together.
    std::unique_ptr<FunctionBody> body;
    // Where Func_ReportEmpty places its error if the function never gets a body.
    SourcePosition first_mention;
};

struct FunctionList {
    // Held by pointer, so that growing the vector moves no record: their addresses are the
    // function values scripts hold.
    std::vector<std::unique_ptr<Chunk>> chunks;
    std::vector<FunctionStorage> storage;
    // Bodies that were replaced during a run and must outlive it, until Func_ReleaseReplacedBody
    // is called for them.
    std::vector<std::unique_ptr<FunctionBody>> replaced_bodies;
    uint32_t code_size = 0;
};

FunctionList functions;
FunctionList functions_freed_while_running;
CompiledProgram* program = nullptr;

/// Never destroyed, since code in other static objects may be given back as late as the end of the process.
CodeHeap& TheCodeHeap() {
    static auto* heap = new CodeHeap;
    return *heap;
}

// Index 5000, for example, is entry 904 of the second chunk.
ScriptFunction& RecordAt(size_t index) { return (*functions.chunks[index / kChunkSize])[index % kChunkSize]; }

// The index in an id counts from 1, the storage from 0.
FunctionStorage& StorageOf(const ScriptFunction& function) { return functions.storage[Handle_Index(function.id) - 1]; }

bool NamesNoFunction(const char* name) { return Str_View(name).empty() || Str_EqualNoCase(name, "NULL"); }

ScriptFunction& NewRecord(const char* name) {
    // Must be fetched before the storage grows: Func_First goes by the storage size and would then
    // return the new record, whose `next` would point to itself.
    ScriptFunction* older = Func_First();
    const size_t index = functions.storage.size();
    if (index % kChunkSize == 0) functions.chunks.push_back(std::make_unique<Chunk>());
    functions.storage.push_back({nullptr, Wdl_IsReading() ? Wdl_Reader().Source() : SourcePosition{}});
    // Starting at index 1 leaves 0 free to mean "no function", and Func_Record takes an id of 0
    // for an unused entry.
    const auto id = static_cast<int32_t>(Handle_Make(ObjectKind::kFunction, index + 1));
    return RecordAt(index) = {.id = id, .next = older, .name = name};
}

}  // namespace

NativeCode::NativeCode(std::span<const uint8_t> code) {
    if (code.empty()) return;
    const std::span<uint8_t> piece = TheCodeHeap().Allocate(code.size());
    // With no memory to be had, piece_ stays empty, just as for empty code.
    if (piece.empty()) return;
    std::memcpy(piece.data(), code.data(), code.size());
    // Must follow the copy, or the processor might run stale instructions from its cache.
    FlushCode(piece);
    piece_ = {piece.data(), Release{piece.size()}};
}

void NativeCode::Release::operator()(uint8_t* piece) const { TheCodeHeap().Free({piece, size}); }

void Script_SetProgram(CompiledProgram* loaded) { program = loaded; }

CompiledProgram* Script_Program() { return program; }

ScriptFunction* Func_First() { return functions.storage.empty() ? nullptr : &RecordAt(functions.storage.size() - 1); }

ScriptFunction* Func_Record(const void* function) {
    for (const auto& chunk : functions.chunks) {
        // Unsigned, so an address below the chunk wraps round to a huge offset and the single
        // comparison covers both ends.
        const uintptr_t offset = reinterpret_cast<uintptr_t>(function) - reinterpret_cast<uintptr_t>(chunk.get());
        if (offset >= sizeof(Chunk)) continue;
        ScriptFunction& record = (*chunk)[offset / sizeof(ScriptFunction)];
        // Rejects an address inside a record as well as an entry not handed out yet.
        return &record == function && record.id != 0 ? &record : nullptr;
    }
    return nullptr;
}

bool Func_IsWdl(const void* function) { return Func_Record(function) != nullptr; }

void* Func_Declare(const char* name) {
    if (NamesNoFunction(name)) return nullptr;
    if (!Engine_InMode(MODE_WDL)) {
        void* function = Func_FindByName(name);
        if (!function) Err_Script("Not found - ", name);
        return function;
    }
    NameEntry* entry = ObjName_Add(name, ObjectKind::kFunction).entry;
    // The first mention creates the record and later ones find it, so calls compiled before the
    // definition already hold the right value. The record takes its name from the entry, not from
    // the caller's buffer.
    if (entry && !entry->object) entry->object = &NewRecord(entry->name);
    return entry ? entry->object : nullptr;
}

void* Func_FindByName(const char* name) {
    if (NamesNoFunction(name)) return nullptr;
    if (!Engine_InMode(MODE_WDL)) return program ? program->FindFunction(name) : nullptr;
    const NameEntry* entry = ObjName_Peek(name);
    return entry && entry->kind == ObjectKind::kFunction ? entry->object : nullptr;
}

int32_t Func_ToHandle(const void* function) {
    if (const ScriptFunction* record = Func_Record(function)) return record->id;
    if (!program) return 0;
    const uintptr_t offset =
        reinterpret_cast<uintptr_t>(function) - reinterpret_cast<uintptr_t>(program->Code().data());
    // An address before the code wraps to a huge offset and fails the test. Any address within the
    // code yields its offset; only Func_FromHandle insists on the start of a function.
    return offset < program->Code().size() ? static_cast<int32_t>(offset) : 0;
}

void* Func_FromHandle(int32_t handle) {
    if (Handle_Kind(handle) == ObjectKind::kFunction) return Func_FromId(handle);
    // The bounds must be checked before the code is indexed below. Offset 0 is refused because 0
    // stands for no function.
    if (!program || handle <= 0 || static_cast<size_t>(handle) >= program->Code().size()) return nullptr;
    void* address = &program->Code()[handle];
    const auto function = program->FunctionAt(address);
    // FunctionAt may find the function around an address, so the start is compared to refuse a
    // handle that points into the middle of one.
    return function && function->start == address ? address : nullptr;
}

void* Func_FromId(int32_t handle) {
    // An index of 0 wraps to the largest size_t and fails the bounds test. The kind of the handle
    // is not looked at here.
    const size_t index = Handle_Index(handle) - 1;
    return handle > 0 && index < functions.storage.size() ? &RecordAt(index) : nullptr;
}

const char* Func_Name(const void* function) {
    if (const ScriptFunction* record = Func_Record(function)) return record->name;
    const auto compiled = program ? program->FunctionAt(function) : std::nullopt;
    return compiled ? compiled->name : "";
}

void Func_SetBody(ScriptFunction& function, std::unique_ptr<FunctionBody> body) {
    function.body = body.get();
    // The old body is held in `old` while the tasks of this function are ended. After that it is
    // destroyed on return, unless a run is still active in it, in which case it is parked.
    std::unique_ptr<FunctionBody> old = std::exchange(StorageOf(function).body, std::move(body));
    if (!old) return;
    Sched_KillMatching(nullptr, &function);
    if (old->active_runs > 0) functions.replaced_bodies.push_back(std::move(old));
}

void Func_ReleaseReplacedBody(const FunctionBody* body) {
    std::erase_if(functions.replaced_bodies, [body](const auto& replaced) { return replaced.get() == body; });
}

void Func_ReportEmpty() {
    // The list runs from the newest record to the oldest, so the errors come in reverse order of
    // first mention. Functions flagged as DLL functions rightly have no body here.
    for (const ScriptFunction* function = Func_First(); function; function = function->next) {
        if (function->body || (function->flags & kFunctionDll)) continue;
        Wdl_ErrorAt(StorageOf(*function).first_mention, kSyntaxError, "nonexistent/empty function", function->name);
    }
}

void Func_FreezeCodeSize() {
    // The sum is stored, so bodies replaced later do not change the size by which a saved game
    // recognises its script. Two instructions with 10 and 20 bytes of code count as 74 + 84 = 158.
    functions.code_size = 0;
    for (const FunctionStorage& storage : functions.storage) {
        if (!storage.body) continue;
        for (const Instruction& instruction : storage.body->instructions) {
            functions.code_size += kInstructionSize + instruction.code_size;
        }
    }
}

uint32_t Script_CodeSize() { return functions.code_size + (program ? program->Code().size() : 0); }

void Func_FreeAll(bool still_running) {
    // Moving the list leaves the chunks at their addresses, so code still running can go on using
    // its records. The test for chunks keeps a repeated call from overwriting the kept list with
    // an empty one.
    if (still_running && !functions.chunks.empty()) functions_freed_while_running = std::move(functions);
    functions = {};
    if (still_running) return;
    functions_freed_while_running = {};
    // Comes last, so that native code released along with the functions goes back to the heap it
    // was taken from.
    TheCodeHeap() = {};
}

}  // namespace tesmar
