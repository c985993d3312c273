// Starts Debian's Chromium headless for the page's tests and benchmark, with a profile of its own
// and nothing that would reach the network on its own account.
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import puppeteer from "puppeteer-core";

const projectDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const buildDir = process.env.BATCHCALC_WEB_BUILD ?? path.join(projectDir, "build-web");

export const pageUrl = pathToFileURL(path.join(buildDir, "index.html")).href;

// The maker's host the page was built with, from the header the build makes for every program.
export async function makerHost() {
  const header = await readFile(path.join(buildDir, "generated", "version.h"), "utf8");
  return header.match(/^#define BATCHCALC_MAKER_HOST "(.*)"$/m)[1];
}

// `scrollBars`: draw the boxes' scroll bars, which headless Chromium hides unless told.
// `protocolTimeout`: how long a call into the browser may wait for a page that is busy laying out.
export async function launchBrowser({ scrollBars = false, protocolTimeout = 180_000 } = {}) {
  const userDataDir = await mkdtemp(path.join(tmpdir(), "batchcalc-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    userDataDir,
    protocolTimeout,
    ignoreDefaultArgs: scrollBars ? ["--hide-scrollbars"] : [],
    args: [
      "--no-sandbox",
      "--disable-gpu",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--no-first-run",
    ],
  });
  const close = async () => {
    await browser.close();
    await rm(userDataDir, { recursive: true, force: true });
  };
  return { browser, close };
}

// Lets pages opened from disk read and write the clipboard without asking. Without this, reading
// is refused.
export async function grantClipboard(browser) {
  await browser
    .defaultBrowserContext()
    .overridePermissions("file://", ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
}
