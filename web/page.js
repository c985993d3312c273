// The window's behaviour: its click handlers and the formula box's capitals. The batch run itself
// happens in the C++ core, in a worker made from the core's script that the page carries.
import { Text } from "@codemirror/state";

import { readClipboardText } from "./clipboard_read.js";
import { takeFileDrops } from "./file_drop.js";
import { TextBox } from "./text_box.js";

const input = new TextBox(document.getElementById("mmo1"), { labelId: "Label1", wrap: false });
const output = new TextBox(document.getElementById("mmo2"), { labelId: "Label2", wrap: true });
const edt1 = document.getElementById("edt1");
const errorBox = document.getElementById("errorBox");
const errorText = document.getElementById("errorText");
const errorOk = document.getElementById("errorOk");

// A page opened from disk may start a worker from a Blob URL, not from a file of its own.
function startWorker() {
  const source = document.getElementById("coreWorker").textContent;
  const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
  const worker = new Worker(url);
  URL.revokeObjectURL(url);
  return worker;
}

// Each run's reply is matched to its request by id. A worker that fails, whether it did not load
// or broke in a run, ends every run it holds and is dropped: the next run starts a fresh one.
// The first worker starts with the page, so the core is ready by the first click.
class BatchCore {
  #worker = null;
  #waiting = new Map();
  #nextId = 0;

  constructor() {
    this.#liveWorker();
  }

  // Resolves to { lines, error }: the output box's lines (the last the empty line after the final
  // line break), or null when the core failed, and the error box's text, or null when every row
  // was computed.
  run(inputText, formula) {
    const id = this.#nextId++;
    return new Promise((resolve) => {
      this.#waiting.set(id, resolve);
      this.#liveWorker().postMessage({ id, input: inputText, formula });
    });
  }

  #liveWorker() {
    if (this.#worker !== null) return this.#worker;
    const worker = startWorker();
    worker.onmessage = ({ data }) => {
      if (data.failed) this.#fail(worker, data.error);
      else this.#answer(data.id, data);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      this.#fail(worker, event.message);
    };
    worker.onmessageerror = () => this.#fail(worker, "");
    this.#worker = worker;
    return worker;
  }

  #answer(id, result) {
    const resolve = this.#waiting.get(id);
    this.#waiting.delete(id);
    resolve?.(result);
  }

  #fail(worker, reason) {
    if (worker !== this.#worker) return;
    worker.terminate();
    this.#worker = null;
    const error = reason ? `计算核心出错，本次计算未完成：${reason}` : "计算核心出错，本次计算未完成。";
    for (const id of [...this.#waiting.keys()]) this.#answer(id, { lines: null, error });
  }
}

const core = new BatchCore();
let runsUnderway = 0;

// A letter becomes its capital where the capital is one character too, so the caret stays put.
function toCapitals(text) {
  return text.replace(/\p{Ll}/gu, (letter) => {
    const capital = letter.toUpperCase();
    return capital.length === letter.length ? capital : letter;
  });
}

// Text typed or pasted into the formula box goes in as capitals, inserted as an edit the browser
// records, so undo and redo work as in any edit box.
function capitaliseInsertion(event) {
  if (event.isComposing || event.data === null || !event.inputType.startsWith("insert")) return;
  const capitals = toCapitals(event.data);
  if (capitals === event.data) return;
  event.preventDefault();
  document.execCommand("insertText", false, capitals);
}

// Letters that came in some other way (an input method's text, a drop) are turned into capitals
// afterwards, again as a recorded edit of just the span that holds them.
function capitaliseFormula() {
  const text = edt1.value;
  const capitals = toCapitals(text);
  if (capitals === text) return;
  let first = 0;
  while (text[first] === capitals[first]) first += 1;
  let last = text.length;
  while (text[last - 1] === capitals[last - 1]) last -= 1;
  const { selectionStart, selectionEnd, selectionDirection } = edt1;
  edt1.setSelectionRange(first, last);
  document.execCommand("insertText", false, capitals.slice(first, last));
  edt1.setSelectionRange(selectionStart, selectionEnd, selectionDirection);
}

// What happens once the error box is closed, or null.
let afterErrorBox = null;

function showErrorBox(text, afterClose = null) {
  errorText.textContent = text;
  afterErrorBox = afterClose;
  if (!errorBox.open) errorBox.showModal();
}

function errorBoxClosed() {
  const then = afterErrorBox;
  afterErrorBox = null;
  then?.();
}

// Tab and Shift+Tab stay on the box's one button, as in a window's message box: Firefox would
// otherwise take the focus to the dialog itself, where Enter does nothing.
function keepTabOnOk(event) {
  if (event.key !== "Tab") return;
  event.preventDefault();
  errorOk.focus();
}

// Shows the row on `line` (from 0) that stopped the run: selected, in view, with the focus, so a
// person sees which one to mend among many. `rows` is the input box's text when the run began;
// text changed since then no longer has that row where it was.
function showStoppedRow(rows, line) {
  if (input.text !== rows) {
    input.focus();
    return;
  }
  const { from, to } = rows.line(line + 1);
  input.showRange(from, to);
}

// The clipboard is read before the box is touched: a browser may refuse it, and then the rows
// typed so far stay. The paste itself is one edit, which undo takes back.
async function btn1Click() {
  let text;
  try {
    text = await readClipboardText();
  } catch {
    // The box closes onto the input box, ready for the paste by hand.
    showErrorBox("浏览器拒绝读取剪贴板，输入框未作改动。请在输入框中按 Ctrl+V 粘贴。", () => input.focus());
    return;
  }
  input.replaceWith(text, "input.paste");
}

async function btn2Click() {
  // An empty box selects nothing and leaves the clipboard as it was.
  if (output.text.length === 0) return;
  output.selectAll();
  try {
    await navigator.clipboard.writeText(output.text.toString());
  } catch {
    // The browser refused: the clipboard keeps what it had, as after a failed copy.
  }
}

// Resolves once the page has been painted again.
function nextPaint() {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
}

async function btn3Click() {
  runsUnderway += 1;
  document.body.setAttribute("aria-busy", "true");
  const rows = input.text;
  const result = await core.run(rows.toString(), edt1.value);
  runsUnderway -= 1;
  // The lines computed before a field that stopped the run stay in the box.
  if (result.lines !== null) {
    output.reset(Text.of(result.lines));
    await nextPaint();
  }
  if (runsUnderway === 0) document.body.setAttribute("aria-busy", "false");
  if (result.error === null) return;
  const stoppedLine = result.stoppedLine ?? null;
  showErrorBox(result.error, stoppedLine === null ? null : () => showStoppedRow(rows, stoppedLine));
}

// Leaving the page loses the rows: while the input box holds any, the browser asks first.
function askBeforeLeaving(event) {
  if (input.text.length > 0) event.preventDefault();
}

edt1.addEventListener("beforeinput", capitaliseInsertion);
edt1.addEventListener("input", (event) => {
  if (!event.isComposing && !event.inputType.startsWith("history")) capitaliseFormula();
});
edt1.addEventListener("compositionend", capitaliseFormula);
document.getElementById("btn1").addEventListener("click", btn1Click);
document.getElementById("btn2").addEventListener("click", btn2Click);
document.getElementById("btn3").addEventListener("click", btn3Click);
errorBox.addEventListener("keydown", keepTabOnOk);
errorBox.addEventListener("close", errorBoxClosed);
window.addEventListener("beforeunload", askBeforeLeaving);
takeFileDrops(input, document.getElementById("mmo1"));
input.focus();
