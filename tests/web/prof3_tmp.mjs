import { launchBrowser, pageUrl } from "./browser.js";
const rows = 1000000;
function makeRows(count) {
  let seed = 12345;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648);
  const lines = new Array(count);
  for (let row = 0; row < count; row++) lines[row] = `${next() % 100000},${(next() % 1000000) / 100},-${(next() % 10000) / 1000}`;
  return lines.join("\n");
}
const cats = ["devtools.timeline", "v8.execute", "disabled-by-default-devtools.timeline", "blink", "toplevel", "v8", "disabled-by-default-v8.gc", "mojom"];
const { browser, close, allowClipboard } = await launchBrowser({ engine: "chromium", protocolTimeout: 1_800_000 });
await allowClipboard();
const page = await browser.newPage();
await page.goto(pageUrl, { waitUntil: "load" });
const input = makeRows(rows);
const busy = () => page.waitForFunction(() => document.body.getAttribute("aria-busy") === "false", { polling: 100, timeout: 120000 });
for (let run = 0; run < 3; run++) {
  await page.evaluate((text) => navigator.clipboard.writeText(text), `${run}\n${input}`);
  await page.click("#btn1");
  await new Promise((r) => setTimeout(r, 3000));
}
const formulas = ["a+b*c", "a-b*c", "(a+b)*c"];
for (let run = 0; run < 3; run++) {
  await page.click("#edt1", { count: 3 });
  await page.keyboard.type(formulas[run]);
  if (run === 2) await page.tracing.start({ path: "/tmp/prof/run.json", categories: cats });
  const t = Date.now();
  await page.click("#btn3");
  await new Promise((r) => setTimeout(r, 300));
  await busy();
  console.log("run", run, Date.now() - t);
  if (run === 2) await page.tracing.stop();
}
for (let run = 0; run < 3; run++) {
  await page.evaluate(() => navigator.clipboard.writeText(""));
  if (run === 2) await page.tracing.start({ path: "/tmp/prof/copy3.json", categories: cats });
  await page.click("#btn2");
  await new Promise((r) => setTimeout(r, 2500));
  if (run === 2) await page.tracing.stop();
}
await close();
