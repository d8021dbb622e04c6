#pragma once

#include <memory>

namespace platform {

// Lets unique_ptr free an SDL object with the library's own destroy function.
template <auto Destroy>
struct SdlDeleter {
    template <typename T>
    void operator()(T* p) const {
        if (p) {
            Destroy(p);
        }
    }
};

template <typename T, auto Destroy>
using SdlPtr = std::unique_ptr<T, SdlDeleter<Destroy>>;

}  // namespace platform
