#pragma once
// Memory for components, pooled by size. Components of one kind made one
// after another sit side by side, so the frame loop walks memory in order
// instead of hopping between game objects. Main thread only, like all
// components. Sanitizer builds use the plain heap so they still catch
// use-after-free.

#include <cstddef>

namespace ComponentPool {
void* Allocate(std::size_t size);
void Free(void* p, std::size_t size) noexcept;
}  // namespace ComponentPool
