// Which row of the input box stopped a run. The core writes one output line for every row it
// computed, so the row that stopped it is the next one that is not blank, counted as the core
// counts them: a blank line holds nothing but U+0000 to U+0020.
const notBlank = /[^\x00-\x20]/;

// The line (of `text`, a Text) of the row after the first `written` rows that are not blank, or
// null when there is none.
export function stoppedRow(text, written) {
  let rowsLeft = written;
  let number = 0;
  for (const line of text.iterLines()) {
    number += 1;
    if (notBlank.test(line) && rowsLeft-- === 0) return text.line(number);
  }
  return null;
}
