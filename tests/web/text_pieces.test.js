// The page's long texts cut into pieces and put together again, under Node: whatever the cuts,
// the document and the text come out as the editor makes them from the whole.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

// The editor as the page's script has it, from the page's own packages.
import { Text } from "../../web/node_modules/@codemirror/state/dist/index.js";
import { linePieces, stringOf, stringPieces, textOf } from "../../web/text_pieces.js";

// Texts with every kind of line break at every place: CR LF, a lone CR, LF, blank lines, breaks
// at the start and the end, and characters of two UTF-16 units.
const texts = [
  "",
  "\n",
  "\r\n",
  "\r",
  "1,2\n3,4",
  "1,2\r\n3,4\r\n",
  "1,2\r3,4\r\r\n\n5",
  "\n\r\n\r1\r\n\r\n",
  "a\u{1F600}b\r\n\u{1F600}\n\u{1F600}\u{1F600}\r",
  "12,23,34\r\n1,2,3\n-3,4,5.5\r\r\n\r\n",
];

// The document the editor makes of a whole text.
const textOfWhole = (string) => Text.of(string.split(/\r\n?|\n/));

describe("linePieces and textOf", () => {
  test("give the editor's document of the whole text, for every piece size", async () => {
    for (const string of texts) {
      for (let size = 1; size <= string.length + 1; size++) {
        const pieces = [...linePieces(string, size)];
        assert.equal(pieces.join(""), string);
        for (const piece of pieces.slice(0, -1)) assert.match(piece, /[\r\n]$/, `${JSON.stringify(pieces)}`);
        const text = await textOf(pieces);
        assert.ok(text.eq(textOfWhole(string)), `${JSON.stringify(string)} in pieces of ${size}`);
        assert.equal(text.lines, textOfWhole(string).lines);
      }
    }
  });

  // A piece ending in CR would make a CR LF split between two pieces two line breaks.
  test("never split a CR LF between two pieces", () => {
    const string = "1\r\n".repeat(50);
    for (let size = 1; size <= 8; size++) {
      const pieces = [...linePieces(string, size)];
      assert.ok(pieces.length > 1);
      for (const piece of pieces) assert.doesNotMatch(piece, /\r$/);
    }
  });

  test("keep a line longer than a piece whole", () => {
    const line = "1,2,".repeat(100);
    assert.deepEqual([...linePieces(`${line}\n5\n${line}`, 10)], [`${line}\n`, `5\n${line}`]);
  });
});

describe("stringPieces and stringOf", () => {
  test("give the document's whole text, cut only where lines end, for every piece size", async () => {
    for (const string of texts) {
      const text = textOfWhole(string);
      const whole = text.toString();
      for (let size = 1; size <= whole.length + 1; size++) {
        const pieces = [...stringPieces(text, size)];
        assert.equal(pieces.join(""), whole);
        let at = 0;
        for (const piece of pieces) {
          at += piece.length;
          assert.equal(text.lineAt(at).to, at, `${JSON.stringify(pieces)} cut inside a line`);
        }
        assert.equal(await stringOf(text), whole);
      }
    }
  });

  test("give nothing for an empty document", async () => {
    assert.deepEqual([...stringPieces(Text.empty, 4)], []);
    assert.equal(await stringOf(Text.empty), "");
  });
});
