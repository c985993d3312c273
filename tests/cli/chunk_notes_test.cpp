#include <gtest/gtest.h>

#include <new>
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
  for (const ChunkNotes::Note note : chunk.notes) messages.emplace_back(note.message);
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

// The notes share one text: each reads back its own message and hint, and those of the rows
// dropped go with them.
TEST(ChunkNotes, EachNoteReadsBackItsOwnMessageAndHint) {
  ChunkNotes notes;
  notes.Add(6, 1, "first");
  notes.Add(6, 1, "second", "a hint");
  notes.Add(12, 2, "");
  notes.Add(20, 3, "third");
  notes.DropAfter(12);
  notes.Add(18, 3, "fourth", "another");
  const std::vector<std::vector<std::string>> expected = {
      {"first", "", "first"},
      {"second", "a hint", "second a hint"},
      {"", "", ""},
      {"fourth", "another", "fourth another"},
  };
  ASSERT_EQ(notes.size(), expected.size());
  for (std::size_t k = 0; k < notes.size(); ++k) {
    EXPECT_EQ(notes[k].message, expected[k][0]) << k;
    EXPECT_EQ(notes[k].hint, expected[k][1]) << k;
    EXPECT_EQ(notes[k].text, expected[k][2]) << k;
    EXPECT_EQ(notes[k].text, NoteText(expected[k][0], expected[k][1])) << k;
  }
  EXPECT_EQ(notes.back().output_offset, 18U);
  EXPECT_EQ(notes.TextSize(), std::string("firstsecond a hintfourth another").size());
}

// A message that cannot be made leaves no note and no byte of it: the next note's text is its own.
TEST(ChunkNotes, AMessageThatFailsHalfWayLeavesNothing) {
  ChunkNotes notes;
  notes.Add(2, 1, "kept");
  EXPECT_THROW(notes.AddMade(4, 2,
                             [](std::string& text) {
                               text += "half";
                               throw std::bad_alloc();
                             }),
               std::bad_alloc);
  notes.Add(6, 3, "next");
  ASSERT_EQ(notes.size(), 2U);
  EXPECT_EQ(notes[0].text, "kept");
  EXPECT_EQ(notes[1].text, "next");
  EXPECT_EQ(notes[1].line, 3U);
}

}  // namespace
}  // namespace batchcalc::cli
