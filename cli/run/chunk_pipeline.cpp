#include "cli/run/chunk_pipeline.h"

#include <utility>

#include "cli/run/chunk_writer.h"

namespace batchcalc::cli {

namespace {

constexpr std::size_t kChunksPerWorker = 3;
// While the chunks carry more notes than lines, the one writing thread is most of what the run
// waits for: a third chunk a worker seldom keeps the workers busier, and its notes' memory, first
// touched, costs page faults that hold up every thread. One a worker leaves them idle where making
// the messages costs as much as writing them.
constexpr std::size_t kChunksPerWorkerWithNotes = 2;

// The chunk's notes take more bytes than its lines.
bool MostlyNotes(const Chunk& chunk) { return chunk.notes.TextSize() > chunk.output_length; }

// How many chunks may be held at once, `per_worker` for each worker and one for the first thread.
std::size_t Room(std::size_t per_worker, unsigned cores) { return per_worker * (cores - 1) + 1; }

// Computes the chunk; whatever ends its computing is kept with it, to end the run when the chunk's
// turn to be written comes.
void ComputeKeepingFailure(ChunkComputer& run, Chunk& chunk) {
  try {
    run.Compute(chunk);
  } catch (...) {
    chunk.failure = std::current_exception();
  }
}

}  // namespace

ChunkPipeline::ChunkPipeline(std::unique_ptr<const ChunkComputer> planned, unsigned cores)
    : capacity_(Room(kChunksPerWorker, cores)),
      // Whether the chunks carry more notes than lines is known once the first is written.
      room_(Room(kChunksPerWorkerWithNotes, cores)),
      cores_(cores),
      planned_(std::move(planned)),
      here_(planned_->Copy()) {
  batch_.reserve(capacity_);
  batch_texts_.reserve(capacity_);
}

void ChunkPipeline::StartWorkers() {
  // This thread reads, writes and, while it waits for the oldest chunk, computes others. With a
  // worker for each other core, every core computes and no two threads take turns on one.
  try {
    while (workers_.size() + 1 < cores_) workers_.emplace_back([this] { Work(); });
  } catch (...) {
    // No memory for another thread's stack, or the system's limit on threads: the threads that
    // started compute the same chunks.
  }
}

ChunkPipeline::~ChunkPipeline() { Close(); }

void ChunkPipeline::Close() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

bool ChunkPipeline::HasRoom() const {
  const std::lock_guard lock(mutex_);
  return held_.size() < room_;
}

void ChunkPipeline::Push(std::unique_ptr<Chunk> chunk) {
  bool another_held = false;
  {
    const std::lock_guard lock(mutex_);
    another_held = !held_.empty();
    held_.push_back({std::move(chunk)});
  }
  if (another_held && !workers_started_) {
    workers_started_ = true;
    StartWorkers();
  }
  work_ready_.notify_one();
}

void ChunkPipeline::InputOver() {
  {
    const std::lock_guard lock(mutex_);
    input_over_ = true;
  }
  work_ready_.notify_all();
}

ComputedChunk ChunkPipeline::PopOldest() {
  std::unique_lock lock(mutex_);
  if (held_.empty()) return {};
  while (!OldestReady()) {
    if (next_to_take_ < held_.size()) {
      ComputeNext(lock, *here_);
    } else {
      work_done_.wait(lock);
    }
  }
  ComputedChunk oldest{std::move(held_.front().chunk), held_.front().write};
  room_ = MostlyNotes(*oldest.chunk) ? Room(kChunksPerWorkerWithNotes, cores_) : capacity_;
  held_.pop_front();
  --next_to_take_;
  if (next_to_place_ > 0) --next_to_place_;
  return oldest;
}

bool ChunkPipeline::OldestReady() const {
  const Held& oldest = held_.front();
  return oldest.done && (!oldest.placed || oldest.write.written);
}

void ChunkPipeline::ComputeNext(std::unique_lock<std::mutex>& lock, ChunkComputer& run) {
  // A held chunk stays where it is until it is done and taken: the deque only grows at its back.
  Held& held = held_[next_to_take_++];
  lock.unlock();
  ComputeKeepingFailure(run, *held.chunk);
  lock.lock();
  held.done = true;
  work_done_.notify_all();
  WritePlaced(lock);
}

void ChunkPipeline::PlaceFrom(const PlacedOutput& file, std::uint64_t offset) {
  std::unique_lock lock(mutex_);
  placed_file_ = &file;
  placed_end_ = offset;
  next_to_place_ = 0;
  WritePlaced(lock);
}

std::uint64_t ChunkPipeline::StopPlacing() {
  std::unique_lock lock(mutex_);
  placed_file_ = nullptr;
  work_done_.wait(lock, [this] { return !writing_; });
  return placed_end_;
}

void ChunkPipeline::WritePlaced(std::unique_lock<std::mutex>& lock) {
  // The system writes into one file for one thread at a time, and threads that wait for it spin
  // rather than compute. So one thread writes, every chunk whose place is known in one call, and
  // a thread that finds it writing leaves its chunk to it.
  if (writing_) return;
  writing_ = true;
  // Placing may stop at a chunk after the batch, which is still written.
  for (const PlacedOutput* file = placed_file_; PlaceBatch(); file = placed_file_) {
    const std::uint64_t offset = placed_end_;
    for (const Held* held : batch_) placed_end_ += held->chunk->output_length;
    lock.unlock();
    std::size_t written = 0;
    const int error = file->WriteAt(batch_texts_, offset, written);
    lock.lock();
    BatchWritten(offset, written, error);
  }
  writing_ = false;
  work_done_.notify_all();
}

bool ChunkPipeline::PlaceBatch() {
  batch_.clear();
  batch_texts_.clear();
  // A chunk's place is known once every chunk before it is placed.
  while (placed_file_ != nullptr && next_to_place_ < held_.size() && held_[next_to_place_].done) {
    Held& held = held_[next_to_place_];
    const Chunk& chunk = *held.chunk;
    if (ChunkWriter::WrittenInOrder(chunk)) {
      placed_file_ = nullptr;
      break;
    }
    held.placed = true;
    ++next_to_place_;
    // The batch's room was made when the pipeline was: it holds no more than the pipeline does.
    batch_.push_back(&held);
    batch_texts_.push_back(chunk.Output());
  }
  return !batch_.empty();
}

void ChunkPipeline::BatchWritten(std::uint64_t offset, std::size_t written, int error) {
  // A placed chunk stays where it is in the deque: it cannot be taken before it is written.
  const std::uint64_t end = offset + written;
  std::uint64_t chunk_end = offset;
  for (Held* held : batch_) {
    chunk_end += held->chunk->output_length;
    const bool whole = chunk_end <= end;
    held->write = {true, whole ? 0 : error, whole ? chunk_end : end};
  }
  // The chunks after a failed write are not written: the file ends where the failure stopped.
  if (error != 0) placed_file_ = nullptr;
  work_done_.notify_all();
}

std::unique_ptr<Chunk> ChunkPipeline::NewChunk() {
  if (spare_.empty()) return std::make_unique<Chunk>();
  std::unique_ptr<Chunk> chunk = std::move(spare_.back());
  spare_.pop_back();
  return chunk;
}

void ChunkPipeline::Recycle(std::unique_ptr<Chunk> chunk) {
  if (spare_.size() < room_) spare_.push_back(std::move(chunk));
}

void ChunkPipeline::Work() {
  // Each worker needs a run of its own, since a planned run keeps its operands between rows. The
  // formula is planned once and the plan copied, here on the worker's own thread: the operands,
  // written on every row, then lie in this thread's memory and share no cache line with another
  // worker's, which would make the cores wait for each other on every row.
  std::unique_ptr<ChunkComputer> run;
  try {
    run = planned_->Copy();
  } catch (...) {
    // Without memory for a run of its own, this worker leaves the chunks to the other threads.
    return;
  }
  std::unique_lock lock(mutex_);
  for (;;) {
    work_ready_.wait(lock,
                     [this] { return closing_ || input_over_ || next_to_take_ < held_.size(); });
    if (closing_ || next_to_take_ == held_.size()) return;
    ComputeNext(lock, *run);
  }
}

}  // namespace batchcalc::cli
