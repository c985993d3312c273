// The page's worker: runs the batch in the core off the page's thread. It is joined after the
// core's module script, which defines createBatchCore.
/* global createBatchCore */

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const corePromise = createBatchCore();

// UTF-8 of a text in a buffer of the core's memory; the caller frees it. A UTF-16 code unit
// takes at most 3 bytes.
function writeText(core, text) {
  const capacity = text.length * 3 + 1;
  const address = core._malloc(capacity);
  if (address === 0) throw new RangeError("out of memory");
  const { written } = encoder.encodeInto(text, core.HEAPU8.subarray(address, address + capacity));
  return { address, size: written };
}

function readText(core, address, size) {
  return decoder.decode(core.HEAPU8.subarray(address, address + size));
}

// The output box shows its lines in blocks of this many, each laid out only when in sight.
const blockLines = 2000;

// The core's box text (every line followed by CR LF) as the output box's blocks: each block's
// lines joined by LF, with the block's line count.
function inBlocks(text) {
  const blocks = [];
  for (let start = 0; start < text.length; ) {
    let lines = 0;
    let end = start;
    let next = start;
    while (lines < blockLines && next < text.length) {
      const lineBreak = text.indexOf("\r\n", next);
      end = lineBreak < 0 ? text.length : lineBreak;
      next = lineBreak < 0 ? text.length : lineBreak + 2;
      lines += 1;
    }
    blocks.push({ text: text.slice(start, end).replaceAll("\r\n", "\n"), lines });
    start = next;
  }
  return blocks;
}

function run(core, inputValue, formula) {
  const input = writeText(core, inputValue);
  let formulaText = null;
  let stopped;
  try {
    formulaText = writeText(core, formula);
    stopped = core._batchcalc_run(input.address, input.size, formulaText.address, formulaText.size);
  } finally {
    core._free(input.address);
    if (formulaText !== null) core._free(formulaText.address);
  }
  const output = readText(core, core._batchcalc_box_text(), core._batchcalc_box_text_size());
  const error = stopped
    ? readText(core, core._batchcalc_error_text(), core._batchcalc_error_text_size())
    : null;
  return { output: inBlocks(output), error };
}

// Messages are answered in the order they came: each waits for the same module, then runs. A
// failure of the module itself is answered as an error too, so the page never waits for ever.
self.onmessage = async ({ data: { input, formula } }) => {
  try {
    self.postMessage(run(await corePromise, input, formula));
  } catch (failure) {
    self.postMessage({ output: null, error: String(failure.message ?? failure) });
  }
};
