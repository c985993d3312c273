#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_run.h"
#include "cli/chunk.h"

namespace batchcalc::cli {
namespace {

// Computes `text` as one chunk into `chunk`, which may hold the results of its last use.
std::vector<std::string> NoteMessages(BatchRun& run, Chunk& chunk, std::string_view text) {
  chunk.storage = text;
  chunk.begin = 0;
  chunk.length = text.size();
  ComputeChunk(run, true, chunk);
  std::vector<std::string> messages;
  for (const ChunkNotes::Note note : chunk.notes) messages.emplace_back(note.text);
  return messages;
}

// A chunk used again makes its messages in the room of the last ones: none keeps a byte of them.
TEST(ChunkNotes, AChunkUsedAgainSaysWhatItsOwnRowsFailedOn) {
  BatchRun run("A+B+");
  Chunk chunk;
  EXPECT_EQ(NoteMessages(run, chunk, "123456,7\n1,2\n"),
            (std::vector<std::string>{"运算符过多或过少123456+7+", "运算符过多或过少1+2+"}));
  EXPECT_EQ(NoteMessages(run, chunk, "3,4\n\n55,6\n"),
            (std::vector<std::string>{"运算符过多或过少3+4+", "运算符过多或过少55+6+"}));
  EXPECT_EQ(chunk.notes.at(1).line, 3U);

  BatchRun division("A/B");
  EXPECT_EQ(NoteMessages(division, chunk, "1,0\n2,1\n"), (std::vector<std::string>{"被0除错误"}));
}

}  // namespace
}  // namespace batchcalc::cli
