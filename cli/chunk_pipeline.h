#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/chunk.h"

namespace batchcalc::cli {

// Computes chunks on worker threads, each with its own run of the formula, and hands them back
// in the order they came in. At most a few chunks per worker are held at once, so memory stays
// bounded whatever the input's size.
class ChunkPipeline {
 public:
  // Throws when the formula cannot be planned or a worker cannot start (out of memory, mostly).
  ChunkPipeline(std::string_view formula, bool verbose, unsigned workers);
  ~ChunkPipeline();
  ChunkPipeline(const ChunkPipeline&) = delete;
  ChunkPipeline& operator=(const ChunkPipeline&) = delete;

  // True when another chunk may be pushed without holding too many.
  bool HasRoom() const;

  void Push(std::unique_ptr<Chunk> chunk);

  // Waits for the oldest chunk to be computed and takes it; nullptr when none is held.
  std::unique_ptr<Chunk> PopOldest();

 private:
  struct Held {
    std::unique_ptr<Chunk> chunk;
    bool done = false;
  };

  void Close();
  void Work(BatchRun& run, bool verbose);

  mutable std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable work_done_;
  std::deque<Held> held_;         // oldest first
  std::size_t next_to_take_ = 0;  // index into held_ of the first chunk no worker has taken
  std::size_t capacity_;
  bool closing_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace batchcalc::cli
