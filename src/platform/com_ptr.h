// The one owner type for COM interfaces.
#pragma once

#include <cstddef>
#include <utility>

namespace tesmar {

/// Owns one reference to a COM object. Not for use across the fault guard, which runs no destructors.
template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    ComPtr(const ComPtr& other) : ComPtr(Share(other.pointer_)) {}
    ComPtr(ComPtr&& other) noexcept : pointer_(other.Detach()) {}
    ~ComPtr() { Reset(); }

    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(pointer_, other.pointer_);
        return *this;
    }

    /// Takes over the caller's reference.
    static ComPtr Adopt(Interface* pointer) {
        ComPtr owner;
        owner.pointer_ = pointer;
        return owner;
    }

    /// Takes a reference of its own; the caller keeps theirs.
    static ComPtr Share(Interface* pointer) {
        if (pointer) pointer->AddRef();
        return Adopt(pointer);
    }

    Interface* Get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    Interface& operator*() const { return *pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    /// Releases the object, and gives the place where a creating call stores the next one.
    Interface** Put() {
        Reset();
        return &pointer_;
    }

    /// The same for calls that take an interface id and a `void**`.
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    /// Hands the reference to the caller.
    [[nodiscard]] Interface* Detach() { return std::exchange(pointer_, nullptr); }

    void Reset() {
        if (Interface* pointer = Detach()) pointer->Release();
    }

private:
    Interface* pointer_ = nullptr;
};

/// Releases and clears an interface pointer in a plain record, where no owner type can stand.
template <typename Interface>
void ReleaseAndClear(Interface*& pointer) {
    ComPtr<Interface>::Adopt(std::exchange(pointer, nullptr));
}

}  // namespace tesmar
