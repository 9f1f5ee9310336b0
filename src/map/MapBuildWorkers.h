#pragma once
// Independent per-row and per-patch work of a map build spread over the
// machine's cores: the terrain's normals and its patches' detail errors.
//
// Each index of the range is worked by exactly one thread, with the same
// code and the same inputs as on one thread, and writes only its own results;
// nothing is summed across indices or threads, and no random numbers are
// drawn. So the results are the single-threaded ones byte for byte. All
// threads are joined before the call returns.
#include <cstddef>
#include <cstdint>
#include <functional>

// Calls work(begin, end) over consecutive ranges that together cover
// [0, count) exactly once, on up to `threads` threads (the calling thread
// among them; 1 or less: the calling thread alone, in one call). A thread the
// system refuses leaves its ranges to the calling thread.
void ForEachRange(std::size_t count, std::int32_t threads,
                  const std::function<void(std::size_t begin, std::size_t end)>& work);
