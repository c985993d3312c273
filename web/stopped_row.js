// Which row of the input box stopped a run. The core writes one output line for every row it
// computed, so the row that stopped it is the next one that is not blank, counted as the core
// counts them: a blank line holds nothing but U+0000 to U+0020.

function isBlank(text, from, to) {
  for (let at = from; at < to; at++) if (text.charCodeAt(at) > 0x20) return false;
  return true;
}

// Where the row after the first `written` rows that are not blank stands in `text` (lines broken
// by LF): { from, to }, without its line break, or null when there is none. A scan of the string
// itself, several times faster than walking the editor's lines: a box may hold a million rows.
export function stoppedRow(text, written) {
  let rowsLeft = written;
  for (let from = 0; from <= text.length; ) {
    const lineBreak = text.indexOf("\n", from);
    const to = lineBreak === -1 ? text.length : lineBreak;
    if (!isBlank(text, from, to) && rowsLeft-- === 0) return { from, to };
    from = to + 1;
  }
  return null;
}
