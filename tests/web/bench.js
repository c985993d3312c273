// How long the page takes from a click on 批量计算 until the output of a large run is shown, in
// headless Chromium: prints figures, checks no time.
// usage: node bench.js [ROWS] [RUNS]   (defaults: 1,000,000 rows of three numbers, 3 runs)
import { stat } from "node:fs/promises";
import { fileURLToPath } from "node:url";

import { grantClipboard, launchBrowser, pageUrl } from "./browser.js";

const rows = Number(process.argv[2] ?? 1_000_000);
const runs = Number(process.argv[3] ?? 3);
const formulas = ["a+b*c", "a-b*c", "(a+b)*c", "a*b+c", "a/b-c"];

// Notes the time of every click on 批量计算, of the moment the page stops being busy (the output is
// in the box and painted) and of the next frame painted after it.
function watchRuns() {
  window.benchRuns = [];
  document.addEventListener(
    "click",
    (event) => {
      if (event.target.id === "btn3") window.benchRuns.push({ click: performance.now() });
    },
    true,
  );
  new MutationObserver(() => {
    if (document.body.getAttribute("aria-busy") !== "false") return;
    const run = window.benchRuns.at(-1);
    run.filled = performance.now();
    requestAnimationFrame(() => setTimeout(() => (run.shown = performance.now())));
  }).observe(document, { subtree: true, attributeFilter: ["aria-busy"] });
}

// Resolves after the next frame has been painted.
function nextFrame() {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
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
  const best = sorted[0].toFixed(0);
  const median = sorted[Math.floor(sorted.length / 2)].toFixed(0);
  console.log(`${what}, ms: ${times.map((t) => t.toFixed(0)).join(", ")}; best ${best}, median ${median}`);
}

// Laying out a box of a million lines keeps the page's thread busy for long.
const { browser, close } = await launchBrowser({ protocolTimeout: 1_800_000 });
try {
  await grantClipboard(browser);
  const page = await browser.newPage();
  page.setDefaultTimeout(0);
  await page.evaluateOnNewDocument(watchRuns);
  await page.goto(pageUrl, { waitUntil: "load" });

  // The rows reach the input box as a user's would: through the clipboard and 粘贴数据.
  const inputSize = await page.evaluate(async (text) => {
    await navigator.clipboard.writeText(text);
    return new TextEncoder().encode(text).length;
  }, makeRows(rows));
  await page.click("#btn1");
  await page.waitForFunction((size) => document.getElementById("mmo1").value.length > size / 2, {}, inputSize);
  // The input box is laid out and painted before the first click, so no run pays for it.
  await page.evaluate(nextFrame);

  const filled = [];
  const shown = [];
  for (let run = 0; run < runs; run++) {
    // A box given the text it holds already is not laid out again: each run has its own formula.
    await page.click("#edt1", { count: 3 });
    await page.keyboard.type(formulas[run % formulas.length]);
    await page.click("#btn3");
    await page.waitForFunction((index) => window.benchRuns[index]?.shown !== undefined, {}, run);
    const times = await page.evaluate((index) => window.benchRuns[index], run);
    filled.push(times.filled - times.click);
    shown.push(times.shown - times.click);
  }

  const pageSize = (await stat(new URL(pageUrl))).size;
  console.log(`page: ${pageSize} bytes`);
  console.log(`input: ${rows} rows of three numbers, ${(inputSize / 1e6).toFixed(1)} MB`);
  printTimes("click to page no longer busy (output in the box and painted)", filled);
  printTimes("click to the next frame after that", shown);

  // 复制结果 selects the whole box, which lays out every line, and copies it.
  await page.evaluate(() => navigator.clipboard.writeText(""));
  const copyStart = Date.now();
  await page.click("#btn2");
  await page.waitForFunction(async () => (await navigator.clipboard.readText()) !== "", { polling: 200 });
  console.log(`click on 复制结果 to output in the clipboard, ms: ${Date.now() - copyStart}`);
  const lines = await page.evaluate(async () => (await navigator.clipboard.readText()).split("\n").length - 1);
  if (lines !== rows) throw new Error(`the output box holds ${lines} lines for ${rows} rows`);
} finally {
  await close();
}
