#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/chunk.h"
#include "cli/output.h"

namespace batchcalc::cli {

// How a chunk given a place in the output file was written there.
struct PlacedWrite {
  bool written = false;   // Output() was written at its place
  int error = 0;          // why that writing failed, 0 when it did not
  std::uint64_t end = 0;  // where the bytes that it wrote end in the file
};

// A chunk as the pipeline hands it back, computed, in the order it came in.
struct ComputedChunk {
  std::unique_ptr<Chunk> chunk;
  PlacedWrite placed;  // written = false: the chunk's output is still to be written, in order
};

// Computes chunks on every core, each thread with its own copy of the computer, and hands them
// back in the order they came in: one worker thread a core but the first, whose thread computes
// chunks too while it waits for the oldest. At most a few chunks per worker are held at once, so
// memory stays bounded whatever the input's size, and fewer while the chunks carry more notes than
// lines.
class ChunkPipeline {
 public:
  ChunkPipeline(std::unique_ptr<const ChunkComputer> planned, unsigned cores);
  ~ChunkPipeline();
  ChunkPipeline(const ChunkPipeline&) = delete;
  ChunkPipeline& operator=(const ChunkPipeline&) = delete;

  // True when another chunk may be pushed without holding too many.
  bool HasRoom() const;

  // The workers start when a chunk is pushed while another is held: an input of one chunk is
  // computed on this thread alone, without waiting for threads to start and stop.
  void Push(std::unique_ptr<Chunk> chunk);

  // No chunk will be pushed any more: a worker stops as soon as no chunk is left for it, and so is
  // gone by the time the last chunk has been written.
  void InputOver();

  // Waits for the oldest chunk to be computed, and written if it was given a place, computing
  // chunks that no worker has taken meanwhile, and takes it; a null chunk when none is held.
  ComputedChunk PopOldest();

  // A chunk to fill, with the storage of a recycled one when there is one. Reusing the same few
  // buffers spares the system from handing out and clearing fresh pages for every chunk.
  std::unique_ptr<Chunk> NewChunk();
  // Takes back a chunk that has been written. NewChunk and Recycle belong to one thread.
  void Recycle(std::unique_ptr<Chunk> chunk);

  // From now on each computed chunk is written to `file` at its place, from `offset` on, by the
  // thread that computes it or the one that finds its place once the chunks before it are
  // computed. That stops at the first chunk that ChunkWriter::WrittenInOrder keeps for the
  // writing in order, as it does every chunk after it, and at a failed write.
  void PlaceFrom(const PlacedOutput& file, std::uint64_t offset);
  // No chunk is given a place any more: waits for those being written, and says where the chunks
  // given a place end.
  std::uint64_t StopPlacing();

  // How the chunks are computed, before any worker copies it.
  const ChunkComputer& Planned() const { return *planned_; }

 private:
  struct Held {
    std::unique_ptr<Chunk> chunk;
    bool done = false;    // computed
    bool placed = false;  // given a place, to be written there
    PlacedWrite write{};  // how it was written there
  };

  // The oldest chunk may be taken.
  bool OldestReady() const;

  // Starts a worker for each core but this thread's.
  void StartWorkers();
  void Close();
  void Work();
  // Computes the first chunk that no thread has taken with `run`, the lock released meanwhile.
  void ComputeNext(std::unique_lock<std::mutex>& lock, ChunkComputer& run);
  // Writes the computed chunks whose places are known, the lock released while they are written,
  // unless another thread is writing them already.
  void WritePlaced(std::unique_lock<std::mutex>& lock);
  // Gives the next computed chunks their places and takes them into `batch_`, up to the first
  // that must be written in order; false when there are none.
  bool PlaceBatch();
  // After `batch_` was written from `offset` on, `written` bytes of it, failing with `error`
  // unless 0.
  void BatchWritten(std::uint64_t offset, std::size_t written, int error);

  mutable std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable work_done_;
  std::deque<Held> held_;         // oldest first
  std::size_t next_to_take_ = 0;  // index into held_ of the first chunk no thread has taken
  const PlacedOutput* placed_file_ = nullptr;  // while chunks are written at their places
  std::size_t next_to_place_ = 0;              // index into held_ of the first chunk not placed
  std::uint64_t placed_end_ = 0;               // where the chunks placed end
  bool writing_ = false;                       // a thread is writing placed chunks
  std::vector<Held*> batch_;                   // what that thread writes, oldest first
  std::vector<std::string_view> batch_texts_;  // their lines
  const std::size_t capacity_;                 // the most chunks held at once
  std::size_t room_;                           // how many may be held now, at most `capacity_`
  const unsigned cores_;
  bool input_over_ = false;
  bool closing_ = false;
  const std::unique_ptr<const ChunkComputer> planned_;  // copied by every worker, never run itself
  const std::unique_ptr<ChunkComputer> here_;           // the first thread's own copy
  std::vector<std::thread> workers_;
  bool workers_started_ = false;               // by this thread, which alone starts and joins them
  std::vector<std::unique_ptr<Chunk>> spare_;  // at most `capacity_`
};

}  // namespace batchcalc::cli
