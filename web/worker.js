// The page's worker: runs the batch in the core off the page's thread. It is joined after the
// core's module script, which defines createBatchCore.
/* global createBatchCore */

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

// A copy of UTF-8 bytes in a buffer of the core's memory; the caller frees it.
function writeBytes(core, bytes) {
  const address = core._malloc(bytes.length + 1);
  if (address === 0) throw new RangeError("out of memory");
  core.HEAPU8.set(bytes, address);
  return { address, size: bytes.length };
}

// How batchcalc_begin and batchcalc_run_piece say a step ended: every row computed, or a field
// that stopped the run.
const kEveryRow = 0;
const kStoppedAtField = 1;

// A run comes as messages: { id, formula } begins it, { id, rows } gives each piece of the input
// box's text, cut where a line ends, as UTF-8 bytes, and { id, end } says the rows are all given.
// The answers: { id, lines } with the output of each piece that gave any, as UTF-8 bytes, then
// { id, end, error, stoppedAtField } with the error box's text, or null when every row was
// computed, and whether a field stopped the run (at the row after the output's lines). After a
// stop, the run's further pieces are passed over. One run at a time: a run begun ends the one
// before. The pieces go both ways as bytes in buffers handed over whole: a million short lines as
// strings would be copied and taken apart again on both threads.
let current = null;

// Calls the core with a buffer of its memory, and frees the buffer.
function callWith(core, buffer, call) {
  try {
    return call(buffer.address, buffer.size);
  } finally {
    core._free(buffer.address);
  }
}

function end(core, id, error, stoppedAtField = false) {
  current = null;
  core._batchcalc_end();
  self.postMessage({ id, end: true, error, stoppedAtField });
}

// After each step the core holds the output of the piece and, when the run stopped, the error
// box's text.
function answerStep(core, id, stepEnd) {
  const address = core._batchcalc_box_text();
  const lines = core.HEAPU8.slice(address, address + core._batchcalc_box_text_size());
  if (lines.length > 0) self.postMessage({ id, lines }, [lines.buffer]);
  if (stepEnd === kEveryRow) return;
  const error = readText(core, core._batchcalc_error_text(), core._batchcalc_error_text_size());
  end(core, id, error, stepEnd === kStoppedAtField);
}

function take(core, { id, formula, rows }) {
  if (formula !== undefined) {
    current = id;
    answerStep(core, id, callWith(core, writeText(core, formula), core._batchcalc_begin));
    return;
  }
  // The pieces of a run that stopped are passed over.
  if (id !== current) return;
  if (rows !== undefined) answerStep(core, id, callWith(core, writeBytes(core, rows), core._batchcalc_run_piece));
  else end(core, id, null);
}

// A failure of the core itself (it did not load, or a run broke it) is answered as `failed`: the
// page then starts a fresh worker for the next run.
self.onmessage = async ({ data }) => {
  try {
    take(await corePromise, data);
  } catch (failure) {
    self.postMessage({ id: data.id, failed: true, error: String(failure?.message ?? failure) });
  }
};
