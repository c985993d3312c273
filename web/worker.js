// The page's worker: runs the batch in the core off the page's thread. It is joined after the
// core's module script, which defines createBatchCore.
/* global createBatchCore */

// How batchcalc_run says a run ended: every row computed, or a field that stopped it at its row.
const kEveryRow = 0;
const kStoppedAtRow = 1;

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const corePromise = createBatchCore();

// UTF-8 of a text in a buffer of the core's memory; the caller frees it. The buffer starts at one
// byte a character, all plain rows need, and grows only by what the rest of the text may need.
function writeText(core, text) {
  let capacity = text.length + 1;
  let address = core._malloc(capacity);
  let read = 0;
  let size = 0;
  for (;;) {
    if (address === 0) throw new RangeError("out of memory");
    const rest = encoder.encodeInto(text.slice(read), core.HEAPU8.subarray(address + size, address + capacity));
    read += rest.read;
    size += rest.written;
    if (read === text.length) return { address, size };
    // A UTF-16 code unit takes at most 3 bytes.
    capacity = size + (text.length - read) * 3 + 1;
    const grown = core._realloc(address, capacity);
    if (grown === 0) core._free(address);
    address = grown;
  }
}

function readText(core, address, size) {
  return decoder.decode(core.HEAPU8.subarray(address, address + size));
}

// Returns the output box's lines, the last one the empty line after the final line break, the
// error box's text, or null when every row was computed, and the line (from 0) of the row whose
// field stopped the run, or null.
function run(core, input, formula) {
  const inputText = writeText(core, input);
  let formulaText = null;
  let end;
  try {
    formulaText = writeText(core, formula);
    end = core._batchcalc_run(inputText.address, inputText.size, formulaText.address, formulaText.size);
  } finally {
    core._free(inputText.address);
    if (formulaText !== null) core._free(formulaText.address);
  }
  const output = readText(core, core._batchcalc_box_text(), core._batchcalc_box_text_size());
  const error = end !== kEveryRow
    ? readText(core, core._batchcalc_error_text(), core._batchcalc_error_text_size())
    : null;
  const stoppedLine = end === kStoppedAtRow ? core._batchcalc_stopped_line() : null;
  return { lines: output.split("\n"), error, stoppedLine };
}

// Each reply carries its request's id. A failure of the core itself (it did not load, or a run
// broke it) is answered as `failed`: the page then starts a fresh worker for the next run.
self.onmessage = async ({ data: { id, input, formula } }) => {
  try {
    self.postMessage({ id, ...run(await corePromise, input, formula) });
  } catch (failure) {
    self.postMessage({ id, failed: true, error: String(failure?.message ?? failure) });
  }
};
