// Starts Debian's Chromium or Firefox ESR headless for the page's tests and benchmark, with a
// profile of its own and nothing that would reach the network on its own account. Chromium is
// driven through its DevTools protocol, Firefox through WebDriver BiDi.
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

// How each browser is started, and how it lets a page opened from disk use the clipboard without
// asking: Chromium by a permission granted to file: pages, Firefox by its testing preference.
// A user's settings, `minimumFontSize` (pixels, or null) and `javaScript` (whether scripts run), go
// to Chromium as its renderer's settings and to Firefox as its preferences, those of the page's
// language among them.
const blinkSettings = ({ minimumFontSize, javaScript }) =>
  [minimumFontSize === null ? [] : [`minimumFontSize=${minimumFontSize}`], javaScript ? [] : ["scriptEnabled=false"]].flat();
const firefoxSettings = ({ minimumFontSize, javaScript }) => ({
  ...(minimumFontSize === null ? {} : { "font.minimum-size.x-western": minimumFontSize, "font.minimum-size.zh-CN": minimumFontSize }),
  ...(javaScript ? {} : { "javascript.enabled": false }),
});

const engines = {
  chromium: {
    launchOptions: ({ scrollBars, settings }) => ({
      browser: "chrome",
      executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
      ignoreDefaultArgs: scrollBars ? ["--hide-scrollbars"] : [],
      args: [
        "--no-sandbox",
        "--disable-gpu",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--no-first-run",
        ...(blinkSettings(settings).length > 0 ? [`--blink-settings=${blinkSettings(settings).join(",")}`] : []),
      ],
    }),
    grantClipboard: (context) =>
      context.overridePermissions("file://", ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]),
  },
  firefox: {
    launchOptions: ({ settings }) => ({
      browser: "firefox",
      protocol: "webDriverBiDi",
      executablePath: process.env.FIREFOX ?? "/usr/bin/firefox-esr",
      extraPrefsFirefox: {
        "dom.events.testing.asyncClipboard": true,
        "browser.shell.checkDefaultBrowser": false,
        "network.captive-portal-service.enabled": false,
        "network.connectivity-service.enabled": false,
        ...firefoxSettings(settings),
      },
    }),
    grantClipboard: async () => {},
  },
};

export const engineNames = Object.keys(engines);

// `engine`: "chromium" or "firefox". `scrollBars`: draw the boxes' scroll bars, which headless
// Chromium hides unless told. `protocolTimeout`: how long a call into the browser may wait for a
// page that is busy. `minimumFontSize`, `javaScript`: the user's settings, as above.
export async function launchBrowser({
  engine = "chromium",
  scrollBars = false,
  protocolTimeout = 180_000,
  minimumFontSize = null,
  javaScript = true,
} = {}) {
  const { launchOptions, grantClipboard } = engines[engine];
  const userDataDir = await mkdtemp(path.join(tmpdir(), `batchcalc-${engine}-`));
  const browser = await puppeteer.launch({
    ...launchOptions({ scrollBars, settings: { minimumFontSize, javaScript } }),
    headless: true,
    userDataDir,
    protocolTimeout,
  });
  const close = async () => {
    await browser.close();
    await rm(userDataDir, { recursive: true, force: true });
  };
  // Lets pages of `context` (the browser's default one unless given) read and write the clipboard.
  const allowClipboard = (context = browser.defaultBrowserContext()) => grantClipboard(context);
  return { browser, close, allowClipboard };
}
