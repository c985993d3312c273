// How long the page takes with a large input, in headless Chromium or Firefox, as a user meets it:
// the rows dropped on the empty input box as a file until they are painted, 粘贴数据 until the
// rows are painted, a key typed at the end of the filled input box until it is painted,
// 批量计算 until the output is shown, and 复制结果 until the clipboard holds every line; with each
// step the longest the page's thread was held at a stretch (its longest task). Each run of 批量计算
// is paired with a run of the native tool on one core (`taskset -c 0`) over the same rows with
// the same formula, and the page's output is checked to be the tool's. Then 批量计算 with formulas
// that fail on every row beside one that computes, in BATCHCALC_ROUNDS paired rounds (7 unless
// told), each with its median ratio to the computing one. Then the browser's own
// clipboard calls are timed with the same texts on an empty page: the least that 粘贴数据 and
// 复制结果 can take, and hold the thread for. Prints figures, checks no time.
// usage: [BATCHCALC_BROWSER=firefox] [BATCHCALC_CLI=batchcalc] node bench.js [ROWS] [RUNS] [PAGE]
//   (defaults: 1,000,000 rows of three numbers, 3 of each step, the page of build-web, Chromium,
//   the tool of build)
import { spawnSync } from "node:child_process";
import { mkdtemp, open, readFile, rm, stat, writeFile } from "node:fs/promises";
import { loadavg, tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { launchBrowser, pageUrl as builtPageUrl } from "./browser.js";

const rows = Number(process.argv[2] ?? 1_000_000);
const runs = Number(process.argv[3] ?? 3);
const pageUrl = process.argv[4] ? pathToFileURL(path.resolve(process.argv[4])).href : builtPageUrl;
const formulas = ["a+b*c", "a-b*c", "(a+b)*c", "a*b+c", "a/b-c"];
// An operator too many, a division by zero and a letter the rows have no value for: each row
// gives "error".
const failingFormulas = ["A+B*C", "A+B+", "A/(B-B)", "A+Z"];
const pairedRounds = Number(process.env.BATCHCALC_ROUNDS ?? 7);
const tool =
  process.env.BATCHCALC_CLI ?? path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../build/batchcalc");

// Notes, in the page, when each step began and when the frame after its end was painted: a click
// on a button or a key begins a step; the input box's first change after the clipboard's answer,
// the page no longer busy after a run, the clipboard's answer to a copy, or the text box's input
// ends it; a drop begins a step too, and the input box's first change after it ends it. Only the
// clipboard and the page's elements are watched from outside the page's own code, so the same
// figures come from any version of the page. Every task that held the page's thread for 50 ms or
// more is noted too: as the browser tells where it does (Chromium), elsewhere (Firefox) as the
// gaps of 50 ms or more between the runs of a timer of 0 ms, which take a task of their own each.
function watchSteps() {
  window.benchSteps = [];
  window.benchLongTasks = [];
  if (PerformanceObserver.supportedEntryTypes.includes("longtask")) {
    new PerformanceObserver((tasks) => {
      for (const { startTime, duration } of tasks.getEntries()) window.benchLongTasks.push({ startTime, duration });
    }).observe({ type: "longtask" });
  } else {
    let last = performance.now();
    const tick = () => {
      const now = performance.now();
      if (now - last >= 50) window.benchLongTasks.push({ startTime: last, duration: now - last });
      last = now;
      setTimeout(tick);
    };
    setTimeout(tick);
  }
  // The longest task that ran between `from` and `to`.
  window.benchLongest = (from, to) => {
    const during = window.benchLongTasks.filter((task) => task.startTime < to && task.startTime + task.duration > from);
    return Math.max(0, ...during.map((task) => task.duration));
  };
  // Calls `then` once the frame after this moment has been painted.
  window.benchAfterPaint = (then) => requestAnimationFrame(() => setTimeout(then));
  const begin = (what) => window.benchSteps.push({ what, begin: performance.now() });
  const end = (what) => {
    const step = window.benchSteps.findLast((candidate) => candidate.what === what);
    if (step === undefined || step.end !== undefined) return;
    step.end = null;
    window.benchAfterPaint(() => (step.end = performance.now()));
  };
  document.addEventListener("click", (event) => begin(event.target.id), true);
  document.addEventListener("keydown", () => begin("key"), true);
  document.addEventListener("input", () => end("key"), true);
  new MutationObserver(() => document.body.getAttribute("aria-busy") === "false" && end("btn3")).observe(document, {
    subtree: true,
    attributeFilter: ["aria-busy"],
  });
  // The step whose end is the input box's next change: 粘贴数据 once the clipboard has answered, or
  // a drop.
  let inputAwaited = null;
  window.addEventListener(
    "drop",
    () => {
      begin("drop");
      inputAwaited = "drop";
    },
    true,
  );
  const inInputBox = (node) => (node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement)?.closest("#mmo1");
  new MutationObserver((changes) => {
    if (inputAwaited === null || !changes.some((change) => inInputBox(change.target))) return;
    end(inputAwaited);
    inputAwaited = null;
  }).observe(document, { subtree: true, childList: true, characterData: true });
  const { readText, writeText } = Clipboard.prototype;
  Clipboard.prototype.readText = function () {
    const answer = readText.call(this);
    answer.then(() => (inputAwaited = "btn1"));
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

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function printTimes(what, times) {
  console.log(`${what}, ms: ${times.map((t) => t.toFixed(0)).join(", ")}; median ${median(times).toFixed(0)}`);
}

// Waits until the step that `what` began last has ended, and returns how long it took and the
// longest task that ran during it.
async function stepTime(page, what) {
  const handle = await page.waitForFunction(
    (name) => {
      const step = window.benchSteps.findLast((candidate) => candidate.what === name);
      if (typeof step?.end !== "number") return false;
      return { time: step.end - step.begin, longest: window.benchLongest(step.begin, step.end) };
    },
    { polling: 50 },
    what,
  );
  return handle.jsonValue();
}

// Times the steps of `steps` (each { time, longest }) and prints them with their longest tasks.
function printSteps(what, steps) {
  printTimes(what, steps.map((step) => step.time));
  const longest = steps.map((step) => step.longest);
  console.log(`  its longest task, ms: ${longest.map((t) => t.toFixed(0)).join(", ")}; longest ${Math.max(...longest).toFixed(0)}`);
}

// Times the browser's own clipboard calls with the same texts on an empty page of its own: how
// long `readText` of `rows` and `writeText` of `results` take, each with its longest task. The
// page's 粘贴数据 and 复制结果 cannot hold its thread for less than these.
async function timeBareClipboard(emptyUrl, rows, results) {
  const page = await browser.newPage();
  try {
    await page.evaluateOnNewDocument(watchSteps);
    await page.goto(emptyUrl, { waitUntil: "load" });
    await page.evaluate(() => {
      // The call's time and the longest task from its start to the frame painted after its answer.
      window.benchCall = async (call) => {
        const begin = performance.now();
        await call();
        const end = performance.now();
        await new Promise((resolve) => window.benchAfterPaint(resolve));
        return { time: end - begin, longest: window.benchLongest(begin, performance.now()) };
      };
    });
    const read = [];
    const write = [];
    for (let run = 0; run < runs; run++) {
      await page.evaluate((text) => navigator.clipboard.writeText(text), rows);
      read.push(await page.evaluate(() => window.benchCall(() => navigator.clipboard.readText())));
      await page.evaluate(() => navigator.clipboard.writeText(""));
      write.push(await page.evaluate((text) => window.benchCall(() => navigator.clipboard.writeText(text)), results));
    }
    return { read, write };
  } finally {
    await page.close();
  }
}

// Runs the native tool on core 0 over `file` with `formula`, its output into `outputFile`, and
// returns the wall-clock time in milliseconds.
async function timeTool(formula, file, outputFile) {
  const output = await open(outputFile, "w");
  try {
    const start = process.hrtime.bigint();
    const run = spawnSync("taskset", ["-c", "0", tool, "--", formula, file], { stdio: ["ignore", output.fd, "inherit"] });
    const time = Number(process.hrtime.bigint() - start) / 1e6;
    if (run.error !== undefined || run.status !== 0) throw new Error(`taskset -c 0 ${tool} failed: ${run.error ?? run.status}`);
    return time;
  } finally {
    await output.close();
  }
}

// Laying out a box of a million lines may keep the page's thread busy for long.
const engine = process.env.BATCHCALC_BROWSER ?? "chromium";
const { browser, close, allowClipboard } = await launchBrowser({ engine, protocolTimeout: 1_800_000 });
const workDir = await mkdtemp(path.join(tmpdir(), "batchcalc-bench-"));
try {
  await allowClipboard();
  const page = await browser.newPage();
  page.setDefaultTimeout(0);
  await page.evaluateOnNewDocument(watchSteps);
  await page.goto(pageUrl, { waitUntil: "load" });
  const input = makeRows(rows);
  const inputSize = Buffer.byteLength(input);
  const inputFile = path.join(workDir, "rows.csv");
  const toolOutputFile = path.join(workDir, "results.txt");
  await writeFile(inputFile, input);
  const loadBefore = loadavg();

  // The rows dropped on the empty input box as a file, as from a file manager.
  const drop = [];
  for (let run = 0; run < runs; run++) {
    await page.$eval("#mmo1", (box) => (box.value = ""));
    // The file is made in a task of its own, which the drop's longest task must not count.
    await page.evaluate((text) => (window.benchFile = new File([text], "rows.csv", { type: "text/csv" })), input);
    await page.evaluate(() => new Promise((resolve) => window.benchAfterPaint(resolve)));
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.items.add(window.benchFile);
      const box = document.querySelector("#mmo1 .cm-content");
      const { x, y, width, height } = box.getBoundingClientRect();
      for (const type of ["dragenter", "dragover", "drop"]) {
        const options = { bubbles: true, cancelable: true, clientX: x + width / 2, clientY: y + height / 2, dataTransfer: data };
        box.dispatchEvent(new DragEvent(type, options));
      }
    });
    drop.push(await stepTime(page, "drop"));
    const dropped = await page.$eval("#mmo1", (box) => box.value.length);
    if (dropped !== input.length + 1) throw new Error(`the dropped file gave ${dropped} characters, not ${input.length + 1}`);
  }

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
  const toolTimes = [];
  for (let run = 0; run < runs; run++) {
    // A box given the text it holds already is not laid out again: each run has its own formula.
    await page.click("#edt1", { count: 3 });
    await page.keyboard.type(formulas[run % formulas.length]);
    toolTimes.push(await timeTool(await page.$eval("#edt1", (box) => box.value), inputFile, toolOutputFile));
    await page.click("#btn3");
    shown.push(await stepTime(page, "btn3"));
  }

  const copy = [];
  for (let run = 0; run < runs; run++) {
    await page.evaluate(() => navigator.clipboard.writeText(""));
    await page.click("#btn2");
    copy.push(await stepTime(page, "btn2"));
  }
  // The page's output of the last run, as copied, is the tool's.
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  const toolOutput = await readFile(toolOutputFile, "utf8");
  if (copied !== toolOutput) throw new Error(`the page's output (${copied.length} characters) is not the tool's (${toolOutput.length})`);
  const lines = copied.split("\n").length - 1;
  if (lines !== rows) throw new Error(`the clipboard holds ${lines} lines for ${rows} rows`);

  // 批量计算 with formulas that fail on every row beside one that computes, paired: every round
  // runs each once, in a rotating order, the output box emptied first, so that each run fills it.
  const failing = new Map(failingFormulas.map((formula) => [formula, []]));
  for (let round = 0; round < pairedRounds; round++) {
    for (let k = 0; k < failingFormulas.length; k++) {
      const formula = failingFormulas[(k + round) % failingFormulas.length];
      await page.click("#edt1", { count: 3 });
      await page.keyboard.type(formula);
      await page.$eval("#mmo2", (box) => (box.value = ""));
      await page.click("#btn3");
      failing.get(formula).push((await stepTime(page, "btn3")).time);
    }
  }

  const emptyPage = path.join(workDir, "empty.html");
  await writeFile(emptyPage, "<!doctype html><title>empty</title>");
  const bare = await timeBareClipboard(pathToFileURL(emptyPage).href, input, copied);

  const pageSize = (await stat(new URL(pageUrl))).size;
  console.log(`${engine}, page: ${pageSize} bytes`);
  console.log(`input: ${rows} rows of three numbers, ${(inputSize / 1e6).toFixed(1)} MB`);
  console.log(`load average before and after: ${loadBefore[0].toFixed(2)}, ${loadavg()[0].toFixed(2)}`);
  printSteps("the rows dropped as a file to them painted", drop);
  printSteps("粘贴数据 to the rows painted", paste);
  printSteps("a key typed at the end of the filled input box to it painted", key);
  printSteps("批量计算 to the output shown", shown);
  printTimes("the native tool on one core over the same rows, paired with each run", toolTimes);
  const ratio = median(shown.map((step) => step.time)) / median(toolTimes);
  console.log(`批量计算 over the tool on one core, medians: ${ratio.toFixed(2)}x; output identical`);
  const computing = failing.get(failingFormulas[0]);
  console.log(`批量计算, ${pairedRounds} paired rounds: medians, and of the rounds' ratios to ${failingFormulas[0]}`);
  for (const [formula, times] of failing) {
    const ratios = times.map((time, round) => time / computing[round]);
    console.log(`  ${formula}: ${median(times).toFixed(0)} ms, ${median(ratios).toFixed(2)}x`);
  }
  printSteps("复制结果 to the clipboard holding every line", copy);
  printSteps("the browser's own readText of the rows, on an empty page", bare.read);
  printSteps("the browser's own writeText of the output, on an empty page", bare.write);
} finally {
  await close();
  await rm(workDir, { recursive: true, force: true });
}
