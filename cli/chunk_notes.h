#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace batchcalc::cli {

// What standard error shows of a note after its message: a space and the hint, if any.
void AppendHint(std::string_view hint, std::string& out);
// What standard error shows of a note: the message, then the hint.
std::string NoteText(std::string_view message, std::string_view hint);

// The notes of a chunk, each something to say on standard error once the output before it is
// written, in the order of their places in the output. Their texts lie one after the other in one
// string, kept with its room from one use of the chunk to the next: a chunk of thousands of notes
// then allocates nothing for each, nor frees it on another thread, and its memory is a few pages.
// A note is added whole or not at all.
class ChunkNotes {
 public:
  // A note as read: its text lives in the notes it was read from.
  struct Note {
    std::size_t output_offset;
    std::size_t line;  // counted from 1 at the chunk's first line
    std::string_view message;
    std::string_view hint;  // for a field that cannot be read, what would read it (FieldHint)
    std::string_view text;  // what standard error shows: the message, then the hint
  };

  class Iterator {
   public:
    Iterator(const ChunkNotes& notes, std::size_t index) : notes_(&notes), index_(index) {}
    Note operator*() const { return (*notes_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    const ChunkNotes* notes_;
    std::size_t index_;
  };

  void Add(std::size_t output_offset, std::size_t line, std::string_view message,
           std::string_view hint = {}) {
    AddMade(
        output_offset, line, [message](std::string& text) { text += message; }, hint);
  }

  // As Add, with the message that `make_message` appends to the string it is given.
  template <class MakeMessage>
  void AddMade(std::size_t output_offset, std::size_t line, MakeMessage&& make_message,
               std::string_view hint = {}) {
    const std::size_t start = texts_.size();
    try {
      make_message(texts_);
      const std::size_t message_end = texts_.size();
      AppendHint(hint, texts_);
      places_.push_back({output_offset, line, message_end, texts_.size()});
    } catch (...) {
      texts_.resize(start);
      throw;
    }
  }

  // The notes placed after `output_offset` go.
  void DropAfter(std::size_t output_offset);

  // The note's output offset becomes `output_offset`, for output that was converted.
  void MoveTo(std::size_t index, std::size_t output_offset) {
    places_[index].output_offset = output_offset;
  }

  // Empties the notes; their room stays for the next ones.
  void clear() noexcept {
    places_.clear();
    texts_.clear();
  }

  std::size_t size() const { return places_.size(); }
  bool empty() const { return places_.empty(); }
  // The bytes of every note's text.
  std::size_t TextSize() const { return texts_.size(); }
  Note operator[](std::size_t index) const {
    const Place& place = places_[index];
    const std::size_t start = index == 0 ? 0 : places_[index - 1].text_end;
    const std::string_view text = std::string_view(texts_).substr(start, place.text_end - start);
    const std::size_t message_size = place.message_end - start;
    // The hint, if any, after the space that follows the message.
    const std::string_view hint = text.substr(std::min(message_size + 1, text.size()));
    return {place.output_offset, place.line, text.substr(0, message_size), hint, text};
  }
  Note at(std::size_t index) const {
    if (index >= size()) throw std::out_of_range("no such note");
    return (*this)[index];
  }
  Note back() const { return (*this)[size() - 1]; }
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, size()}; }

 private:
  struct Place {
    std::size_t output_offset;
    std::size_t line;
    // Where its message and its text end in texts_; it starts where the last one's text ends.
    std::size_t message_end;
    std::size_t text_end;
  };

  std::vector<Place> places_;
  std::string texts_;
};

}  // namespace batchcalc::cli
