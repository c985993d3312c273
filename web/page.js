// The window's behaviour: its click handlers and the formula box's capitals. The batch run itself
// happens in the C++ core, in a worker made from the core's script that the page carries.
import { Text } from "@codemirror/state";

import { readClipboardText } from "./clipboard_read.js";
import { takeFileDrops } from "./file_drop.js";
import { receive, send } from "./messages.js";
import { TextBox } from "./text_box.js";
import { linePieces, nextTask, stringOf, stringPieces, textOf, textOfPiece } from "./text_pieces.js";
import { keepUndoInItsBox } from "./undo_keys.js";

const input = new TextBox(document.getElementById("mmo1"), { labelId: "Label1", wrap: false });
const output = new TextBox(document.getElementById("mmo2"), { labelId: "Label2", wrap: true });
const edt1 = document.getElementById("edt1");
const errorBox = document.getElementById("errorBox");
const errorText = document.getElementById("errorText");
const errorOk = document.getElementById("errorOk");
const runStatus = document.getElementById("runStatus");
const caption = document.getElementById("caption");

// A page opened from disk may start a worker from a Blob URL, not from a file of its own.
function startWorker() {
  const source = document.getElementById("coreWorker").textContent;
  const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
  const worker = new Worker(url);
  URL.revokeObjectURL(url);
  return worker;
}

const utf8Encoder = new TextEncoder();
const utf8Decoder = new TextDecoder();

// The answer of a run that failed in the page's own code (the platform refusing a message to the
// worker, memory for the text): nothing to show but the error box.
const unfinishedRun = (failure) => ({
  text: null,
  pieces: [],
  error: `本次计算无法完成：${String(failure?.message ?? failure ?? "")}`,
  stoppedRow: null,
});

// The rows go to the worker a piece at a time and the output comes back so, as UTF-8 bytes, each
// piece in a task of its own: the page's thread is never held for long, however many rows there
// are. A run's messages carry its id. A worker that fails, whether it did not load or broke in a
// run, ends the run it holds and is dropped: the next run starts a fresh one. The first worker
// starts with the page, so the core is ready by the first click.
class BatchCore {
  #worker = null;
  // The run under way by its id: the output so far and how to answer it.
  #runs = new Map();
  #nextId = 0;
  #lastRun = Promise.resolve();

  constructor() {
    this.#liveWorker();
  }

  // Resolves to { text, pieces, error, stoppedRow }: the output box's text (a Text), or null
  // when the run could not be computed, the same text as the strings it was made of, the error
  // box's text, or null when every row was computed, and the place { from, to } of the row whose
  // field stopped the run in `rows`, or null. `rows`: the input box's text (a Text). Runs go one
  // at a time, in the order they were asked for; one that fails in the page's own code is
  // answered so, and the next one runs all the same.
  run(rows, formula) {
    const answer = this.#lastRun.then(() => this.#runNow(rows, formula));
    this.#lastRun = answer;
    return answer;
  }

  async #runNow(rows, formula) {
    const id = this.#nextId++;
    const answer = new Promise((resolve) => this.#runs.set(id, { text: Text.empty, pieces: [], resolve }));
    try {
      const worker = this.#liveWorker();
      send(worker, "begin", { id, formula });
      let from = 0;
      for (const piece of stringPieces(rows)) {
        // A field that stopped the run, or a worker that failed, has answered it already.
        if (!this.#runs.has(id)) break;
        send(worker, "rows", { id, from, bytes: utf8Encoder.encode(piece) });
        from += piece.length;
        await nextTask();
      }
      if (this.#runs.has(id)) send(worker, "end", { id });
    } catch (failure) {
      // The worker may hold the run still: the next run's begin ends it, and its answers find
      // no run to go to.
      this.#runs.delete(id);
      return unfinishedRun(failure);
    }
    return answer;
  }

  #liveWorker() {
    if (this.#worker !== null) return this.#worker;
    const worker = startWorker();
    worker.onmessage = ({ data }) =>
      receive(data, {
        lines: ({ id, bytes }) => this.#take(id, bytes),
        done: ({ id, error, stoppedRow }) => this.#answer(id, error, stoppedRow),
        failed: ({ error }) => this.#fail(worker, error),
      });
    worker.onerror = (event) => {
      event.preventDefault();
      this.#fail(worker, event.message);
    };
    worker.onmessageerror = () => this.#fail(worker, "");
    this.#worker = worker;
    return worker;
  }

  #take(id, bytes) {
    const run = this.#runs.get(id);
    if (run === undefined) return;
    const lines = utf8Decoder.decode(bytes);
    run.text = run.text.append(textOfPiece(lines));
    run.pieces.push(lines);
  }

  #answer(id, error, stoppedRow) {
    const run = this.#runs.get(id);
    this.#runs.delete(id);
    run?.resolve({ text: run.text, pieces: run.pieces, error, stoppedRow });
  }

  #fail(worker, reason) {
    if (worker !== this.#worker) return;
    worker.terminate();
    this.#worker = null;
    const error = reason ? `计算核心出错，本次计算未完成：${reason}` : "计算核心出错，本次计算未完成。";
    for (const run of this.#runs.values()) run.resolve({ text: null, pieces: [], error, stoppedRow: null });
    this.#runs.clear();
  }
}

const core = new BatchCore();
let busyWork = 0;

// A letter becomes its capital where the capital is one character too, so the caret stays put.
function toCapitals(text) {
  return text.replace(/\p{Ll}/gu, (letter) => {
    const capital = letter.toUpperCase();
    return capital.length === letter.length ? capital : letter;
  });
}

// Text typed or pasted into the formula box goes in as capitals, inserted as an edit of its own.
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

// Nor does anything copy or cut while the box is open, whatever the key: Firefox would hand the
// copy to the box behind it that holds the document's selection.
function refuseCopyUnderErrorBox(event) {
  if (!errorBox.open) return;
  event.preventDefault();
  event.stopPropagation();
}

// Nor does a click take the focus off the button, on the box's text, its title or the page behind
// it (which the open box covers): Enter and Space close it still.
function keepClickOffFocus(event) {
  if (event.target !== errorOk) event.preventDefault();
}

// Shows the row `row` ({ from, to }) that stopped the run: selected, in view, with the focus, so a
// person sees which one to mend among many. `rows` is the input box's text when the run began (a
// Text); text changed since then no longer has that row where it was.
function showStoppedRow(rows, row) {
  if (input.text === rows) input.showRange(row.from, row.to);
  else input.focus();
}

// The clipboard is read before the box is touched: a browser may refuse it, and then the rows
// typed so far stay. The rows are split into lines a piece at a time, then pasted as one edit,
// which undo takes back. Of pastes under way at once, the one clicked last lands.
let lastPaste = 0;

async function btn1Click() {
  const paste = ++lastPaste;
  let text;
  try {
    text = await readClipboardText();
  } catch {
    // The box closes onto the input box, ready for the paste by hand.
    showErrorBox("浏览器拒绝读取剪贴板，输入框未作改动。请在输入框中按 Ctrl+V 粘贴。", () => input.focus());
    return;
  }
  const rows = await textOf(linePieces(text));
  if (paste === lastPaste) input.replaceWith(rows, "input.paste");
}

// The output box's text as the last run left it, and the strings it was made of: copied, they are
// joined at once, where a text edited since is taken from the box a piece at a time.
let shownRun = { text: null, pieces: [] };

function outputString() {
  return output.text === shownRun.text ? shownRun.pieces.join("") : stringOf(output.text);
}

async function btn2Click() {
  // An empty box selects nothing and leaves the clipboard as it was.
  if (output.text.length === 0) return;
  output.selectAll();
  try {
    await navigator.clipboard.writeText(await outputString());
  } catch {
    // The clipboard keeps what it had; the box closes onto the output box, its text selected for
    // the copy by hand.
    showErrorBox("浏览器拒绝写入剪贴板，剪贴板未作改动。请在输出框中按 Ctrl+C 复制所选内容。", () => output.focus());
  }
}

// Resolves once the page has been painted again.
function nextPaint() {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
}

// What a screen reader says of a finished run, as a sighted user sees the output box change.
function announceRun(result) {
  const lines = result.text === null ? 0 : result.text.lines - 1;
  const said = result.error === null ? `批量计算完成，共输出 ${lines} 行结果。` : `批量计算已停止，输出了 ${lines} 行结果。`;
  // The same words again are news too: a region that does not change says nothing.
  runStatus.textContent = "";
  requestAnimationFrame(() => (runStatus.textContent = said));
}

// The caption, which the tab shows, as the window's title bar: while the page works it says so.
const readyCaption = document.title;
const busyCaption = caption.dataset.busy;

function showBusy(busy) {
  document.body.setAttribute("aria-busy", String(busy));
  document.title = busy ? busyCaption : readyCaption;
  caption.textContent = document.title;
}

// Runs the async `work` with the page shown busy (aria-busy, the progress pointer over it, the
// caption) until it ends and, when other work is under way too, until that has ended as well.
async function whileBusy(work) {
  busyWork += 1;
  showBusy(true);
  try {
    return await work();
  } finally {
    busyWork -= 1;
    if (busyWork === 0) showBusy(false);
  }
}

// The runs asked for and not yet shown.
let runsUnderWay = 0;

async function btn3Click(event) {
  // A person's click (or Enter on the button) during a run asks for nothing more: the caption says
  // that the run under way is at work, and its output is the one asked for. A script's click()
  // asks for a run of its own, which goes after the one under way.
  if (runsUnderWay > 0 && event.isTrusted) return;
  runsUnderWay += 1;
  const rows = input.text;
  const result = await whileBusy(async () => {
    const answer = await core.run(rows, edt1.value);
    // The lines computed before a field that stopped the run stay in the box.
    if (answer.text === null) return answer;
    try {
      output.reset(answer.text);
    } catch (failure) {
      return unfinishedRun(failure);
    }
    shownRun = answer;
    await nextPaint();
    return answer;
  }).finally(() => (runsUnderWay -= 1));
  announceRun(result);
  if (result.error === null) return;
  const { stoppedRow } = result;
  showErrorBox(result.error, stoppedRow !== null ? () => showStoppedRow(rows, stoppedRow) : null);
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
keepUndoInItsBox(edt1);
document.getElementById("btn1").addEventListener("click", btn1Click);
document.getElementById("btn2").addEventListener("click", btn2Click);
document.getElementById("btn3").addEventListener("click", btn3Click);
errorBox.addEventListener("keydown", keepTabOnOk);
window.addEventListener("copy", refuseCopyUnderErrorBox, true);
window.addEventListener("cut", refuseCopyUnderErrorBox, true);
errorBox.addEventListener("mousedown", keepClickOffFocus);
errorBox.addEventListener("close", errorBoxClosed);
window.addEventListener("beforeunload", askBeforeLeaving);
takeFileDrops(input, document.getElementById("mmo1"), {
  whileBusy,
  refuse: (text) => showErrorBox(text, () => input.focus()),
});
input.focus();
