// How long the page takes with a large input, in headless Chromium, as a user meets it: 粘贴数据
// until the rows are painted, a key typed at the end of the filled input box until it is painted,
// 批量计算 until the output is shown, and 复制结果 until the clipboard holds every line. Prints
// figures, checks no time.
// usage: [BATCHCALC_BROWSER=firefox] node bench.js [ROWS] [RUNS] [PAGE]
//   (defaults: 1,000,000 rows of three numbers, 3 of each step, the page of build-web, Chromium)
import { stat } from "node:fs/promises";
import path from "node:path";
import { pathToFileURL } from "node:url";

import { launchBrowser, pageUrl as builtPageUrl } from "./browser.js";

const rows = Number(process.argv[2] ?? 1_000_000);
const runs = Number(process.argv[3] ?? 3);
const pageUrl = process.argv[4] ? pathToFileURL(path.resolve(process.argv[4])).href : builtPageUrl;
const formulas = ["a+b*c", "a-b*c", "(a+b)*c", "a*b+c", "a/b-c"];

// Notes, in the page, when each step began and when the frame after its end was painted: a click
// on a button or a key begins a step; the clipboard's answer to the page, the page no longer busy
// after a run, or the text box's input ends it. Only the clipboard is watched from outside the
// page's own code, so the same figures come from any version of the page.
function watchSteps() {
  window.benchSteps = [];
  const begin = (what) => window.benchSteps.push({ what, begin: performance.now() });
  const end = (what) => {
    const step = window.benchSteps.findLast((candidate) => candidate.what === what);
    if (step === undefined || step.end !== undefined) return;
    step.end = null;
    requestAnimationFrame(() => setTimeout(() => (step.end = performance.now())));
  };
  document.addEventListener("click", (event) => begin(event.target.id), true);
  document.addEventListener("keydown", () => begin("key"), true);
  document.addEventListener("input", () => end("key"), true);
  new MutationObserver(() => document.body.getAttribute("aria-busy") === "false" && end("btn3")).observe(document, {
    subtree: true,
    attributeFilter: ["aria-busy"],
  });
  const { readText, writeText } = Clipboard.prototype;
  Clipboard.prototype.readText = function () {
    const answer = readText.call(this);
    answer.then(() => end("btn1"));
    return answer;
  };
  Clipboard.prototype.writeText = function (text) {
    const answer = writeText.call(this, text);
    answer.then(() => end("btn2"));
    return answer;
  };
}

// Rows of three numbers of different shapes, the same for every run of the benchmark.
function makeRows(count) {
  let seed = 12345;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648);
  const lines = new Array(count);
  for (let row = 0; row < count; row++) {
    lines[row] = `${next() % 100000},${(next() % 1000000) / 100},-${(next() % 10000) / 1000}`;
  }
  return lines.join("\n");
}

function printTimes(what, times) {
  const sorted = [...times].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)].toFixed(0);
  console.log(`${what}, ms: ${times.map((t) => t.toFixed(0)).join(", ")}; median ${median}`);
}

// Waits until the step that `what` began last has ended, and returns how long it took.
async function stepTime(page, what) {
  const handle = await page.waitForFunction(
    (name) => {
      const step = window.benchSteps.findLast((candidate) => candidate.what === name);
      return typeof step?.end === "number" && step.end - step.begin;
    },
    { polling: 50 },
    what,
  );
  return handle.jsonValue();
}

// Laying out a box of a million lines may keep the page's thread busy for long.
const engine = process.env.BATCHCALC_BROWSER ?? "chromium";
const { browser, close, allowClipboard } = await launchBrowser({ engine, protocolTimeout: 1_800_000 });
try {
  await allowClipboard();
  const page = await browser.newPage();
  page.setDefaultTimeout(0);
  await page.evaluateOnNewDocument(watchSteps);
  await page.goto(pageUrl, { waitUntil: "load" });
  const input = makeRows(rows);
  const inputSize = Buffer.byteLength(input);

  // The rows reach the input box as a user's would: through the clipboard and 粘贴数据.
  const paste = [];
  for (let run = 0; run < runs; run++) {
    await page.evaluate((text) => navigator.clipboard.writeText(text), run === runs - 1 ? input : `${run}\n${input}`);
    await page.click("#btn1");
    paste.push(await stepTime(page, "btn1"));
  }
  const inputLength = await page.$eval("#mmo1", (box) => box.value.length);
  if (inputLength !== input.length) throw new Error(`the input box holds ${inputLength} characters, not ${input.length}`);

  // Keys typed at the end of the filled box, then taken back, so the rows stay as they were.
  await page.focus("#mmo1");
  await page.keyboard.down("Control");
  await page.keyboard.press("End");
  await page.keyboard.up("Control");
  const key = [];
  for (let run = 0; run < runs; run++) {
    await page.keyboard.press("Digit7");
    key.push(await stepTime(page, "key"));
  }
  for (let run = 0; run < runs; run++) await page.keyboard.press("Backspace");

  const shown = [];
  for (let run = 0; run < runs; run++) {
    // A box given the text it holds already is not laid out again: each run has its own formula.
    await page.click("#edt1", { count: 3 });
    await page.keyboard.type(formulas[run % formulas.length]);
    await page.click("#btn3");
    shown.push(await stepTime(page, "btn3"));
  }

  const copy = [];
  for (let run = 0; run < runs; run++) {
    await page.evaluate(() => navigator.clipboard.writeText(""));
    await page.click("#btn2");
    copy.push(await stepTime(page, "btn2"));
  }
  const lines = await page.evaluate(async () => (await navigator.clipboard.readText()).split("\n").length - 1);
  if (lines !== rows) throw new Error(`the clipboard holds ${lines} lines for ${rows} rows`);

  const pageSize = (await stat(new URL(pageUrl))).size;
  console.log(`${engine}, page: ${pageSize} bytes`);
  console.log(`input: ${rows} rows of three numbers, ${(inputSize / 1e6).toFixed(1)} MB`);
  printTimes("粘贴数据 to the rows painted", paste);
  printTimes("a key typed at the end of the filled input box to it painted", key);
  printTimes("批量计算 to the output shown", shown);
  printTimes("复制结果 to the clipboard holding every line", copy);
} finally {
  await close();
}
