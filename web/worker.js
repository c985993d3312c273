// The page's worker: runs the batch in the core off the page's thread. Its bundle is joined after
// the core's script, which defines createBatchCore.
/* global createBatchCore */
import { receive, send } from "./messages.js";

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

// Calls the core with a buffer of its memory, and frees the buffer.
function callWith(core, buffer, call) {
  try {
    return call(buffer.address, buffer.size);
  } finally {
    core._free(buffer.address);
  }
}

// The id of the run under way, or null. One run at a time: a run begun ends the one before, and
// after a stop the run's further pieces are passed over.
let current = null;

function finish(core, id, error, stoppedRow = null) {
  current = null;
  core._batchcalc_end();
  send(self, "done", { id, error, stoppedRow });
}

// Where the row that stopped the run stands in the input box's text, in characters: the core
// gives its place in the bytes of the piece that began at character `from`.
function stoppedRowOf(core, piece, from) {
  const offset = core._batchcalc_row_offset();
  const start = from + decoder.decode(piece.subarray(0, offset)).length;
  const length = decoder.decode(piece.subarray(offset, offset + core._batchcalc_row_length())).length;
  return { from: start, to: start + length };
}

// After each step the core holds the output of the piece and, when the run stopped, the error
// box's text. `piece` and `from`: the rows of the step and where they began, or null.
function answerStep(core, id, stepEnd, piece = null, from = 0) {
  const address = core._batchcalc_box_text();
  const bytes = core.HEAPU8.slice(address, address + core._batchcalc_box_text_size());
  if (bytes.length > 0) send(self, "lines", { id, bytes });
  if (stepEnd === core._batchcalc_end_every_row()) return;
  const error = readText(core, core._batchcalc_error_text(), core._batchcalc_error_text_size());
  const atRow = stepEnd === core._batchcalc_end_stopped_at_row() && piece !== null;
  finish(core, id, error, atRow ? stoppedRowOf(core, piece, from) : null);
}

const handlers = (core) => ({
  begin: ({ id, formula }) => {
    current = id;
    answerStep(core, id, callWith(core, writeText(core, formula), core._batchcalc_begin));
  },
  rows: ({ id, from, bytes }) => {
    if (id !== current) return;
    answerStep(core, id, callWith(core, writeBytes(core, bytes), core._batchcalc_run_piece), bytes, from);
  },
  end: ({ id }) => {
    if (id === current) finish(core, id, null);
  },
});

// A failure of the core itself (it did not load, or a run broke it) is answered as `failed`: the
// page then starts a fresh worker for the next run.
self.onmessage = async ({ data }) => {
  try {
    receive(data, handlers(await corePromise));
  } catch (failure) {
    send(self, "failed", { error: String(failure?.message ?? failure) });
  }
};
