#pragma once
// Work on many files spread over the cores, with the results handed on in the order of the
// files: workers take the next file as they come free, and the calling thread gets each
// result in turn, so rows come out as one worker would have written them. Only a few results
// wait at once (eight per worker), so memory stays bounded however many files there are and
// however slow one of them is.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The workers a run uses when --jobs does not say: one per CPU.
unsigned DefaultJobs();

// Calls work(i) for every i in 0..count-1 on up to jobs threads, and emit(i, result) on the
// calling thread for i = 0, 1, 2, ... in turn. One job runs everything on the calling thread.
template <typename Result, typename Work, typename Emit>
void RunInOrder(size_t count, unsigned jobs, Work work, Emit emit) {
  if (jobs <= 1 || count <= 1) {
    for (size_t i = 0; i < count; ++i) {
      Result r = work(i);
      emit(i, r);
    }
    return;
  }
  // Files can take microseconds each, so the hand-over must cost little: a worker takes a
  // file only while its result has a free slot, and when the slots are full the waiting
  // workers are woken all at once when half of them are free again, not once per result;
  // the calling thread is woken only for the very result it waits for.
  const size_t window = size_t{jobs} * 8, half = window / 2;
  std::vector<std::optional<Result>> slots(window);
  std::mutex mutex;
  std::condition_variable room, done;
  size_t next = 0, emitted = 0;
  bool waiting = false;  // the calling thread waits for slot emitted
  auto worker = [&] {
    for (;;) {
      size_t i = 0;
      {
        std::unique_lock lock(mutex);
        room.wait(lock, [&] { return next >= count || next < emitted + window; });
        if (next >= count) return;
        i = next++;
      }
      Result r = work(i);
      bool wake = false;
      {
        const std::lock_guard lock(mutex);
        slots[i % window].emplace(std::move(r));
        wake = waiting && i == emitted;
      }
      if (wake) done.notify_one();
    }
  };
  std::vector<std::jthread> workers;
  for (size_t k = 0; k < jobs && k < count; ++k) workers.emplace_back(worker);
  for (size_t i = 0; i < count; ++i) {
    std::optional<Result> r;
    {
      std::unique_lock lock(mutex);
      waiting = true;
      done.wait(lock, [&] { return slots[i % window].has_value(); });
      waiting = false;
      r.swap(slots[i % window]);
    }
    emit(i, *r);
    bool wake = false;
    {
      const std::lock_guard lock(mutex);
      ++emitted;
      wake = emitted % half == 0 || emitted == count;
    }
    if (wake) room.notify_all();
  }
}
