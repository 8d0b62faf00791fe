#pragma once

#include <unknwn.h>

#include <utility>

namespace trialdesk {

// The one owner of a COM interface pointer: releases it when it goes, moves
// and never copies. Microsoft's WRL ComPtr is not part of every MinGW-w64.
//
//     ComPtr<IWICStream> stream;
//     if (FAILED(factory->CreateStream(stream.put()))) return {};
template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            reset();
            pointer_ = std::exchange(other.pointer_, nullptr);
        }
        return *this;
    }
    ~ComPtr() { reset(); }

    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    // For a function that hands out a new reference through its last
    // argument; whatever was held before is released first.
    Interface** put() {
        reset();
        return &pointer_;
    }
    // The same, for functions that take void** with an interface id.
    void** put_void() { return reinterpret_cast<void**>(put()); }

    void reset() {
        if (pointer_ != nullptr) std::exchange(pointer_, nullptr)->Release();
    }

private:
    Interface* pointer_ = nullptr;
};

}  // namespace trialdesk
