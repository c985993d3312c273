// Takes a picture of the page after a batch run over three sample rows, in headless Chromium.
// usage: node screenshot.js OUTPUT.png
import { launchBrowser, pageUrl } from "./browser.js";

const output = process.argv[2];
const { browser, close } = await launchBrowser({ scrollBars: true });
try {
  const page = await browser.newPage();
  await page.goto(pageUrl, { waitUntil: "load" });
  await page.keyboard.type("12,23,34\n1,2,3\n-3,4,5.5");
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
