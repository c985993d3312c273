// The messages between the page and its worker: each kind, its fields, and which of them are
// buffers handed over whole rather than copied. Every message is made by `send` and read by
// `receive`, so a kind's shape is written here and nowhere else.
//
// A run is a `begin`, then a `rows` for each piece of the input box's text, then an `end`. The
// worker answers with a `lines` for each piece that gave output and then a `done`; a worker whose
// core broke answers `failed` instead. Pieces go both ways as UTF-8 bytes: a million short lines
// as strings would be copied and taken apart again on both threads.
const kinds = {
  // Page to worker. `id`: the run's number; a run begun ends the one before.
  begin: { fields: ["id", "formula"] },
  // A piece of the input box's text, cut where a line ends; `from`: where its first character
  // stands in the whole text.
  rows: { fields: ["id", "from", "bytes"], handedOver: "bytes" },
  end: { fields: ["id"] },
  // Worker to page. The output of one piece.
  lines: { fields: ["id", "bytes"], handedOver: "bytes" },
  // The run is over. `error`: the error box's text, or null when every row was computed.
  // `stoppedRow`: { from, to } of the row whose field stopped the run, in characters of the input
  // box's text without its line break, or null.
  done: { fields: ["id", "error", "stoppedRow"] },
  // The core failed (it did not load, or a run broke it), ending every run under way; `error`
  // says why.
  failed: { fields: ["error"] },
};

// Posts a message of `kind` to `target` (a Worker, or the worker's global scope) with the
// `fields` its kind has.
export function send(target, kind, fields) {
  const { fields: names, handedOver } = kinds[kind];
  const message = { kind };
  for (const name of names) {
    if (!(name in fields)) throw new TypeError(`a ${kind} message needs its ${name}`);
    message[name] = fields[name];
  }
  const transfer = handedOver === undefined ? [] : [message[handedOver].buffer];
  target.postMessage(message, transfer);
}

// Calls the handler of `handlers` named after the message's kind with its fields, and returns
// what it returns. A message of another kind, or one the handlers do not take, is an error.
export function receive(message, handlers) {
  const kind = kinds[message?.kind];
  const handler = handlers[message?.kind];
  if (kind === undefined || handler === undefined) throw new TypeError(`unexpected message ${JSON.stringify(message?.kind)}`);
  const fields = {};
  for (const name of kind.fields) fields[name] = message[name];
  return handler(fields);
}
