// Takes a picture of the page after a batch run over three sample rows, in headless Chromium.
// usage: node screenshot.js OUTPUT.png
import { readFileSync } from "node:fs";
import { launchBrowser, pageUrl } from "./browser.js";

// The rows every screenshot shows, without the line break after the last.
const rows = readFileSync(new URL("../../docs/sample_rows.csv", import.meta.url), "utf8").trimEnd();

const output = process.argv[2];
const { browser, close } = await launchBrowser({ scrollBars: true });
try {
  const page = await browser.newPage();
  await page.goto(pageUrl, { waitUntil: "load" });
  await page.keyboard.type(rows);
  await page.focus("#edt1");
  await page.keyboard.type("a+2*(b+3*c)");
  await page.click("#btn3");
  await page.waitForSelector('body[aria-busy="false"]');
  const window = await page.$("#Form_main");
  await window.screenshot({ path: output });
  console.log(`screenshot: wrote ${output}`);
} finally {
  await close();
}
