// The window's behaviour: its click handlers and the formula box's capitals. The batch run itself
// happens in the C++ core, in a worker made from the core's script that the page carries.

const mmo1 = document.getElementById("mmo1");
const mmo2 = document.getElementById("mmo2");
const edt1 = document.getElementById("edt1");
const errorBox = document.getElementById("errorBox");
const errorText = document.getElementById("errorText");

// A page opened from disk may start a worker from a Blob URL, not from a file of its own.
function startWorker() {
  const source = document.getElementById("coreWorker").textContent;
  const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
  const worker = new Worker(url);
  URL.revokeObjectURL(url);
  return worker;
}

// The worker answers runs in the order they were posted.
class BatchCore {
  #worker = startWorker();
  #waiting = [];

  constructor() {
    this.#worker.onmessage = ({ data }) => this.#waiting.shift().resolve(data);
    this.#worker.onerror = (event) => {
      event.preventDefault();
      for (const run of this.#waiting.splice(0)) run.reject(new Error(event.message));
    };
  }

  // Resolves to { output, error }: the output box's lines in blocks of { text, lines }, or null
  // when the core failed, and the error box's text, or null when every row was computed.
  run(input, formula) {
    return new Promise((resolve, reject) => {
      this.#waiting.push({ resolve, reject });
      this.#worker.postMessage({ input, formula });
    });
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

function capitaliseFormula() {
  const text = edt1.value;
  const capitals = toCapitals(text);
  if (capitals === text) return;
  const { selectionStart, selectionEnd, selectionDirection } = edt1;
  edt1.value = capitals;
  edt1.setSelectionRange(selectionStart, selectionEnd, selectionDirection);
}

function showErrorBox(text) {
  errorText.textContent = text;
  if (!errorBox.open) errorBox.showModal();
}

async function btn1Click() {
  mmo1.value = "";
  try {
    mmo1.value = await navigator.clipboard.readText();
  } catch {
    // No text, or the browser refused: the box stays empty.
  }
}

// The output box's lines as the last run left them, or null once the user has edited the box.
let outputBlocks = [];

// The text of the whole box, once selected: the box's shown text leaves out the blocks out of
// sight until a selection takes them in.
function selectedOutputText() {
  if (outputBlocks === null) return mmo2.innerText;
  return outputBlocks.length === 0 ? "" : `${outputBlocks.map((block) => block.text).join("\n")}\n`;
}

// Fills the output box with every line followed by a line break, blocks of lines at a time, and
// shows its last line. A block's height is guessed from its lines until it is laid out.
function showOutput(blocks) {
  outputBlocks = blocks;
  const lineHeight = parseFloat(getComputedStyle(mmo2).lineHeight);
  mmo2.replaceChildren(
    ...blocks.map(({ text, lines }, index) => {
      const block = document.createElement("div");
      block.textContent = index === blocks.length - 1 ? `${text}\n` : text;
      block.style.containIntrinsicSize = `auto ${lines * lineHeight}px`;
      return block;
    }),
  );
  // Once the last block is laid out, its lines that wrap may have made the box taller.
  mmo2.scrollTop = mmo2.scrollHeight;
  requestAnimationFrame(() => (mmo2.scrollTop = mmo2.scrollHeight));
}

// Resolves once the page has been painted again: a block comes into sight, and is laid out, in
// the page's next rendering.
function nextPaint() {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
}

async function btn2Click() {
  // An empty box selects nothing and leaves the clipboard as it was.
  if (mmo2.textContent === "") return;
  const whole = document.createRange();
  whole.selectNodeContents(mmo2);
  getSelection().removeAllRanges();
  getSelection().addRange(whole);
  const text = selectedOutputText();
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    // The browser refused: the clipboard keeps what it had, as after a failed copy.
  }
}

async function btn3Click() {
  runsUnderway += 1;
  document.body.setAttribute("aria-busy", "true");
  let result;
  try {
    result = await core.run(mmo1.value, edt1.value);
  } catch (failure) {
    result = { output: null, error: failure.message };
  }
  runsUnderway -= 1;
  // The lines computed before a field that stopped the run stay in the box.
  if (result.output !== null) {
    showOutput(result.output);
    await nextPaint();
  }
  if (runsUnderway === 0) document.body.setAttribute("aria-busy", "false");
  if (result.error !== null) showErrorBox(result.error);
}

edt1.addEventListener("input", (event) => {
  if (!event.isComposing) capitaliseFormula();
});
edt1.addEventListener("compositionend", capitaliseFormula);
mmo2.addEventListener("input", () => (outputBlocks = null));
document.getElementById("btn1").addEventListener("click", btn1Click);
document.getElementById("btn2").addEventListener("click", btn2Click);
document.getElementById("btn3").addEventListener("click", btn3Click);
