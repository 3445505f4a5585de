#pragma once
// Arrays of doubles kept from one search to the next on the same thread. A search over many
// thousand points needs several arrays of their size; fresh ones from the allocator come as
// new pages that the kernel must fault in and zero, which costs as much as a pass of the
// filter. Kept ones are warm.
#include <cstddef>
#include <vector>

// An array of n doubles whose values are left to the caller to set: a kept one when there is
// one, else a new one.
[[nodiscard]] std::vector<double> TakeArray(size_t n);

// Gives an array back for a later TakeArray (on this thread); one without room is dropped.
void KeepArray(std::vector<double>&& array);
