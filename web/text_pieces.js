// Long texts into and out of the boxes' documents a piece at a time, the page's thread free
// between the pieces: a million lines split, joined or copied in one go would hold it for a
// second or more, with no key, click or paint taken meanwhile.
import { Text } from "@codemirror/state";

// About how many characters a piece holds: a few milliseconds of work.
const pieceSize = 1 << 18;

// Resolves in a task of its own, so that whatever else waits for the page's thread (a key, a
// click, painting) may go first. The browser's scheduler does that on the page's thread alone;
// a message through a channel would take a trip through another thread, slow on a busy machine.
export function nextTask() {
  if (globalThis.scheduler?.yield) return globalThis.scheduler.yield();
  return new Promise((resolve) => setTimeout(resolve));
}

// The boxes' line breaks, as the editor splits a text into lines: CR LF, CR or LF.
const lineBreak = /\r\n?|\n/g;

// The document of one piece of text, its lines split as the editor splits them.
export function textOfPiece(piece) {
  return Text.of(piece.includes("\r") ? piece.split(lineBreak) : piece.split("\n"));
}

// The pieces of a string of `size` characters or a little more, each but the last ending with a
// line break: no piece splits a CR LF or a line.
export function* linePieces(string, size = pieceSize) {
  let from = 0;
  while (string.length - from > size) {
    lineBreak.lastIndex = from + size;
    if (lineBreak.exec(string) === null) break;
    const to = lineBreak.lastIndex;
    yield string.slice(from, to);
    from = to;
  }
  yield string.slice(from);
}

// The pieces of a document's text of `size` characters or a little more, each cut where a line
// ends, so that no piece splits a character in two; all but the first start with the line break
// that ended the one before. An empty document gives none.
export function* stringPieces(text, size = pieceSize) {
  for (let from = 0; from < text.length; ) {
    const to = text.lineAt(Math.min(from + size, text.length)).to;
    yield text.sliceString(from, to);
    from = to;
  }
}

// Resolves to the document of the pieces joined, built one piece a task.
export async function textOf(pieces) {
  let text = Text.empty;
  for (const piece of pieces) {
    text = text.append(textOfPiece(piece));
    await nextTask();
  }
  return text;
}

// Resolves to a document's whole text, taken one piece a task.
export async function stringOf(text) {
  const pieces = [];
  for (const piece of stringPieces(text)) {
    pieces.push(piece);
    await nextTask();
  }
  return pieces.join("");
}
