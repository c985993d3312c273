// The page in headless Chromium and Firefox, opened from disk: typed into, clicked and read as a
// person would.
import assert from "node:assert/strict";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { getDocument } from "pdfjs-dist/legacy/build/pdf.mjs";

import { engineNames, launchBrowser, makerHost, pageUrl } from "./browser.js";

const axeScript = await readFile(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

// The engines named by BATCHCALC_BROWSERS (a comma-separated list), or every engine.
const engines = process.env.BATCHCALC_BROWSERS?.split(",") ?? engineNames;

const valueOf = (page, id) => page.$eval(`#${id}`, (element) => element.value);
// The id of the control that holds the focus: in a multi-line box, that is the box, not the
// editing surface inside it.
const focusedId = (page) => page.evaluate(() => document.activeElement.closest("[id]")?.id);

// Waits until the error box has closed and the page has handled its closing, then expects the
// focus on the control `id`. The box loses its open attribute at once, but the page hears of the
// close in a later task, and only then puts the focus where it belongs.
async function expectClosedOnto(page, id) {
  await page.waitForSelector("#errorBox:not([open])");
  try {
    await page.waitForFunction((want) => document.activeElement.closest("[id]")?.id === want, { timeout: 10_000 }, id);
  } catch {
    // Told below, with where the focus is instead.
  }
  assert.equal(await focusedId(page), id);
}

async function typeInto(page, id, text) {
  await page.focus(`#${id}`);
  await page.keyboard.type(text);
}

// Presses a key with Ctrl held. `command`: the editing command the key stands for, which
// Chromium's protocol needs to be told and WebDriver BiDi does not take.
async function pressWithControl(page, key, command) {
  await page.keyboard.down("Control");
  await page.keyboard.press(key, { commands: [command] });
  await page.keyboard.up("Control");
}

// Clicks 批量计算 and waits until the output is shown.
async function runBatch(page) {
  await page.click("#btn3");
  await page.waitForSelector('body[aria-busy="false"]');
}

// The clipboard is the browser's, not the page's: the tests fill and read it through the tab.
const writeClipboard = (page, text) => page.evaluate((value) => navigator.clipboard.writeText(value), text);
const readClipboard = (page) => page.evaluate(() => navigator.clipboard.readText());

const errorBoxText = (page) => page.$eval("#errorText", (text) => text.innerText);

// The window's one description, from which the page is made: the form's row, then the controls'
// in the window's order.
async function windowTable() {
  const text = await readFile(new URL("../../res/main_window.txt", import.meta.url), "utf8");
  return text
    .split("\n")
    .filter((line) => line.trim() !== "" && !line.startsWith("#"))
    .map((line) => {
      const [id, kind, left, top, width, height, colour, weight, anchor, ...caption] = line.trim().split(/ +/);
      const [left_, top_, width_, height_] = [left, top, width, height].map(Number);
      return { id, kind, left: left_, top: top_, width: width_, height: height_, colour, weight, anchor, text: caption.join(" ") };
    });
}
const isLabel = (control) => ["label", "for", "link"].includes(control.kind);
// "#800000" as the browser gives it, "rgb(128, 0, 0)"; "-" is the window-text colour, black.
const cssColour = (colour) =>
  colour === "-" ? "rgb(0, 0, 0)" : `rgb(${[1, 3, 5].map((at) => parseInt(colour.slice(at, at + 2), 16)).join(", ")})`;

// The middle of a control, or of the page below the window.
async function middleOf(page, id) {
  if (id === "below the window") return { x: 357, y: 500 };
  const { x, y, width, height } = await (await page.$(`#${id}`)).boundingBox();
  return { x: x + width / 2, y: y + height / 2 };
}

// Just inside the end of the text of line `line` (from 0) of a multi-line box.
const lineEndOf = (page, id, line) =>
  page.$eval(
    `#${id}`,
    (box, index) => {
      const range = document.createRange();
      range.selectNodeContents(box.querySelectorAll(".cm-line")[index]);
      const { right, top, bottom } = range.getBoundingClientRect();
      return { x: right - 1, y: (top + bottom) / 2 };
    },
    line,
  );

// Drags files onto the point of the page, as from a file manager, and drops them there: each of
// `contents` is a file's text, or its bytes as { bytes: [...] }, or { mebibytes: n } for a file of
// n MiB of digits. Returns, for each of the drag's events, whether the page took it from the
// browser, which otherwise leaves the page to show the file.
const dropFiles = (page, { x, y }, contents) =>
  page.evaluate(
    (point, files) => {
      const data = new DataTransfer();
      // Parts of a Blob made from one Blob share its memory: a file of hundreds of MiB costs one.
      const mebibyte = new Blob([new Uint8Array(2 ** 20).fill(0x31)]);
      files.forEach((content, k) => {
        const parts =
          typeof content === "string"
            ? [content]
            : content.bytes !== undefined
              ? [new Uint8Array(content.bytes)]
              : Array(content.mebibytes).fill(mebibyte);
        data.items.add(new File(parts, `rows${k}.csv`, { type: "text/csv" }));
      });
      const target = document.elementFromPoint(point.x, point.y);
      return ["dragenter", "dragover", "drop"].map((type) => {
        const event = new DragEvent(type, {
          bubbles: true,
          cancelable: true,
          composed: true,
          clientX: point.x,
          clientY: point.y,
          dataTransfer: data,
        });
        target.dispatchEvent(event);
        return event.defaultPrevented;
      });
    },
    { x, y },
    contents,
  );

// Makes every worker the page starts, from its first on, run `script` instead of the core's until
// window.restoreWorkers() is called: the page's own code is left as it is. The workers so started
// are listed in window.replacedWorkers.
function replaceWorkers(page, script) {
  return page.evaluateOnNewDocument((source) => {
    const RealWorker = window.Worker;
    window.replacedWorkers = [];
    window.Worker = class extends RealWorker {
      constructor() {
        super(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
        window.replacedWorkers.push(this);
      }
    };
    window.restoreWorkers = () => (window.Worker = RealWorker);
  }, script);
}

// How much darker than the background a control's text is drawn, summed over its pixels, taken
// from a picture of the page as shown.
async function inkOf(page, id) {
  const element = await page.$(`#${id}`);
  const picture = await element.screenshot({ encoding: "base64" });
  return page.evaluate(async (png) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, image.width, image.height);
    const lightness = (offset) => (data[offset] + data[offset + 1] + data[offset + 2]) / 3;
    const background = lightness(0);
    let ink = 0;
    for (let offset = 0; offset < data.length; offset += 4) ink += Math.max(0, background - lightness(offset));
    return ink;
  }, picture);
}

// The text of each page of a PDF: the strings it draws, in the order drawn, blanks left out.
async function pdfPages(bytes) {
  const pdf = await getDocument({ data: new Uint8Array(bytes), verbosity: 0 }).promise;
  const pages = [];
  for (let number = 1; number <= pdf.numPages; number++) {
    const { items } = await (await pdf.getPage(number)).getTextContent();
    pages.push(items.map((item) => item.str).filter((text) => text.trim() !== ""));
  }
  await pdf.destroy();
  return pages;
}

// A core that answers a run only once the page's tab has posted it { kind: "release" }, one run
// for each, with the line "ran": a run that lasts as long as a test needs.
const holdingCore = `
  const ended = [];
  let releases = 0;
  function answer() {
    for (; releases > 0 && ended.length > 0; releases -= 1) {
      const id = ended.shift();
      self.postMessage({ kind: "lines", id, bytes: new TextEncoder().encode("ran\\n") });
      self.postMessage({ kind: "done", id, error: null, stoppedRow: null });
    }
  }
  self.onmessage = ({ data }) => {
    if (data.kind === "end") ended.push(data.id);
    if (data.kind === "release") releases += 1;
    answer();
  };
`;
const releaseRuns = (page) => page.evaluate(() => window.replacedWorkers.forEach((worker) => worker.postMessage({ kind: "release" })));

// Notes in window.announced what the live region says at the end of each run.
const noteAnnouncements = (page) =>
  page.$eval("#runStatus", (region) => {
    window.announced = [];
    new MutationObserver(() => region.textContent !== "" && window.announced.push(region.textContent)).observe(region, {
      childList: true,
      characterData: true,
      subtree: true,
    });
  });

const readyCaption = "Zarvik批量公式计算器";
const busyCaption = "Zarvik批量公式计算器 - 正在处理…";

for (const engine of engines) describe(engine, () => pageTests(engine));
for (const engine of engines) describe(`${engine} with a minimum font size of 24 px`, () => largeFontTests(engine));
for (const engine of engines) describe(`${engine} with JavaScript off`, () => noScriptTests(engine));

function pageTests(engine) {
  let browser;
  let closeBrowser;
  let allowClipboard;

  before(async () => {
    ({ browser, close: closeBrowser, allowClipboard } = await launchBrowser({ engine }));
    await allowClipboard();
  });

  after(() => closeBrowser());

  // Opens the page in a new tab of `context`, noting every address the tab asks for and every
  // error it reports.
  // `beforeLoad`, when given, is called with the tab before the page is opened in it.
  async function openPage(context = browser, beforeLoad = async () => {}) {
    const page = await context.newPage();
    await beforeLoad(page);
    const requests = [];
    const errors = [];
    page.on("request", (request) => requests.push(request.url()));
    page.on("pageerror", (error) => errors.push(error.message));
    page.on("console", (message) => {
      if (message.type() === "error") errors.push(message.text());
    });
    await page.goto(pageUrl, { waitUntil: "load" });
    return { page, requests, errors };
  }

  // A tab in a context of its own that may write the clipboard but is asked before every read.
  // `setClipboardRead` sets Chromium's answer to the page, as the user gives it: "granted" (Allow),
  // "denied" (Block) or "prompt" (the question is asked, which headless Chromium answers with a
  // refusal). The answer holds while the session that set it stays open: Chromium takes back what
  // a session set when it leaves.
  async function openPageAskingForClipboard(readSetting = "prompt") {
    const context = await browser.createBrowserContext();
    const session = await browser.target().createCDPSession();
    const setClipboardRead = (setting) =>
      session.send("Browser.setPermission", {
        permission: { name: "clipboard-read" },
        setting,
        origin: "file://",
        browserContextId: context.id,
      });
    await context.overridePermissions("file://", ["clipboard-sanitized-write"]);
    await setClipboardRead(readSetting);
    const { page } = await openPage(context);
    const close = async () => {
      await context.close();
      await session.detach();
    };
    return { page, setClipboardRead, close };
  }

  // A tab whose clipboard reads are refused, as when the user blocks or dismisses the browser's
  // question (`answer`, Chromium's setting); Firefox, told to allow reads for the tests, is made to
  // refuse them in the tab itself.
  async function openPageRefusingClipboard(answer) {
    if (engine === "chromium") return openPageAskingForClipboard(answer);
    const { page } = await openPage();
    await page.evaluate(() => {
      navigator.clipboard.readText = () => Promise.reject(new DOMException("Refused", "NotAllowedError"));
    });
    return { page, close: () => page.close() };
  }

  describe("the page opened from disk", () => {
    test("asks for nothing beyond its own file and its worker, and reports no error", async () => {
      const { page, requests, errors } = await openPage();
      await typeInto(page, "mmo1", "1,2");
      await typeInto(page, "edt1", "A+B");
      await runBatch(page);
      assert.equal(await valueOf(page, "mmo2"), "3\n");
      assert.deepEqual(
        requests.filter((url) => !/^(file|blob|data):/.test(url)),
        [],
        `requests: ${requests.join(", ")}`,
      );
      assert.deepEqual(errors, []);
      await page.close();
    });

    test("has the window's title, language and first focus", async () => {
      const { page } = await openPage();
      assert.equal(await page.title(), "Zarvik批量公式计算器");
      assert.equal(await page.$eval("html", (html) => html.lang), "zh-CN");
      assert.equal(await focusedId(page), "mmo1");
      await page.close();
    });

    test("shows no notice that scripts are off while they run", async () => {
      const { page } = await openPage();
      assert.deepEqual(await page.evaluate(() => [document.getElementById("noScript"), document.body.innerText.includes("JavaScript")]), [null, false]);
      await page.close();
    });

    test("places every control where the window has it, inside the form", async () => {
      const { page } = await openPage();
      const [form, ...controls] = await windowTable();
      const place = (id) =>
        page.$eval(`#${id}`, (element) => {
          const { left, top, width, height } = element.getBoundingClientRect();
          return { left, top, width, height };
        });
      assert.deepEqual(await place(form.id), { left: 0, top: 0, width: form.width, height: form.height });
      for (const control of controls) {
        const shown = await place(control.id);
        // The anchored usage box spans the form's bottom edge.
        const expected =
          control.anchor === "bottom"
            ? { left: 0, top: form.height - control.height, width: form.width, height: control.height }
            : { left: control.left, top: control.top, width: control.width, height: control.height };
        // Labels size themselves to their caption.
        if (isLabel(control)) {
          delete expected.width;
          delete expected.height;
        }
        const compared = Object.fromEntries(Object.keys(expected).map((key) => [key, shown[key]]));
        assert.deepEqual(compared, expected, control.id);
        assert.ok(
          shown.left >= 0 && shown.top >= 0 && shown.left + shown.width <= form.width && shown.top + shown.height <= form.height,
          `${control.id} inside the form`,
        );
      }
      await page.close();
    });

    test("shows the window's texts, colours and fonts", async () => {
      const { page } = await openPage();
      const host = await makerHost();
      const controls = (await windowTable()).filter((control) => isLabel(control) || control.kind === "button");
      assert.ok(controls.length > 0);
      for (const { id, kind, text, colour, weight } of controls) {
        const shown = await page.$eval(`#${id}`, (element) => {
          const style = getComputedStyle(element);
          return {
            text: element.innerText,
            color: style.color,
            weight: style.fontWeight,
            size: style.fontSize,
            face: style.fontFamily.split(",")[0].replaceAll('"', ""),
          };
        });
        assert.equal(shown.text, kind === "link" ? host : text, id);
        assert.equal(shown.size, "16px", id);
        assert.equal(shown.face, "宋体", id);
        if (kind !== "button") {
          assert.deepEqual([shown.color, shown.weight], [cssColour(colour), weight === "bold" ? "700" : "400"], id);
        }
      }
      const link = await page.$eval("#lbl3", (element) => {
        const style = getComputedStyle(element);
        return [style.textDecorationLine, style.cursor];
      });
      assert.deepEqual(link, ["underline", "pointer"]);
      await page.close();
    });

    test("shows the usage box's three lines whole, read-only, without border or scroll bars", async () => {
      const { page } = await openPage();
      const usage = await page.$eval("#mmo3", (box) => {
        const style = getComputedStyle(box);
        return {
          text: box.value,
          readOnly: box.readOnly,
          border: style.borderTopWidth,
          overflow: style.overflow,
          // Each line fits the box's width, so none wraps and all three show.
          fits: box.value.split("\n").every((line) => {
            const context = document.createElement("canvas").getContext("2d");
            context.font = style.font;
            const width = box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
            return context.measureText(line).width <= width;
          }) && 3 * parseFloat(style.lineHeight) <= box.clientHeight,
        };
      });
      assert.deepEqual(usage, {
        text: [
          "使用说明：公式可以以A至Z这26个字母为变量，如A+2*（B+3*C），变量的值从左到右依次为A，B，C",
          "的值，如变量值为“12,23,34”，则意思为A=12,B=23,C=34，软件将这些变量值代入公式进行批量计",
          "算。公式只能计算加，减，乘，除。",
        ].join("\n"),
        readOnly: true,
        border: "0px",
        overflow: "hidden",
        fits: true,
      });
      await page.close();
    });

    test("moves the focus with Tab and Shift+Tab in the window's order", async () => {
      const { page } = await openPage();
      // Every box and button, in the window's order.
      const order = (await windowTable()).slice(1).filter((control) => !isLabel(control)).map((control) => control.id);
      assert.ok(order.length > 1);
      const forward = [await focusedId(page)];
      for (let step = 1; step < order.length; step++) {
        await page.keyboard.press("Tab");
        forward.push(await focusedId(page));
      }
      assert.deepEqual(forward, order);
      const backward = [await focusedId(page)];
      await page.keyboard.down("Shift");
      for (let step = 1; step < order.length; step++) {
        await page.keyboard.press("Tab");
        backward.push(await focusedId(page));
      }
      await page.keyboard.up("Shift");
      assert.deepEqual(backward, [...order].reverse());
      await page.close();
    });

    test("links to the maker's host in a new tab that cannot reach back", async () => {
      const { page } = await openPage();
      const link = await page.$eval("#lbl3", (a) => ({ href: a.href, target: a.target, rel: a.rel }));
      assert.deepEqual(link, { href: `http://${await makerHost()}/`, target: "_blank", rel: "noopener" });
      await page.close();
    });
  });

  describe("the multi-line boxes", () => {
    test("edit as text boxes: Enter with no indentation copied, Ctrl+V, undo, Ctrl+A and Ctrl+C", async () => {
      const { page } = await openPage();
      await page.keyboard.type("  1,2\n3");
      assert.equal(await valueOf(page, "mmo1"), "  1,2\n3");
      await writeClipboard(page, ",4\n5,6");
      await pressWithControl(page, "KeyV", "paste");
      assert.equal(await valueOf(page, "mmo1"), "  1,2\n3,4\n5,6");
      await pressWithControl(page, "KeyZ", "undo");
      assert.equal(await valueOf(page, "mmo1"), "  1,2\n3");
      await pressWithControl(page, "KeyA", "selectAll");
      await pressWithControl(page, "KeyC", "copy");
      assert.equal(await readClipboard(page), "  1,2\n3");
      await page.close();
    });

    test("announce in Chinese what an edit did", async () => {
      const { page } = await openPage();
      await page.keyboard.type("1,2\n3,4");
      // What the box's live region says, noted as it is said: the editor clears it soon after.
      await page.$eval("#mmo1 .cm-announced", (region) => {
        window.announced = [];
        new MutationObserver(() => {
          const said = region.textContent.trim();
          if (said !== "") window.announced.push(said);
        }).observe(region, { childList: true, subtree: true, characterData: true });
      });
      await pressWithControl(page, "KeyA", "selectAll");
      await page.keyboard.press("Backspace");
      assert.equal(await valueOf(page, "mmo1"), "");
      await page.waitForFunction(() => window.announced.length > 0);
      assert.deepEqual(await page.evaluate(() => window.announced), ["已删除所选内容"]);
      await page.close();
    });

    test("show no editor chrome: no gutter, highlight, completion, panel or drop cursor", async () => {
      const { page } = await openPage();
      await typeInto(page, "mmo1", "(1,2)\n[3,4]");
      await typeInto(page, "mmo2", "(5)\n{6}");
      await page.keyboard.press("ArrowLeft");
      await pressWithControl(page, "KeyF", "find");
      const chrome = await page.$$eval(
        ".cm-gutters, .cm-activeLine, .cm-matchingBracket, .cm-nonmatchingBracket, .cm-tooltip, .cm-panels, .cm-dropCursor",
        (elements) => elements.map((element) => element.className),
      );
      assert.deepEqual(chrome, []);
      await page.close();
    });

    test("scroll as the window's boxes: the input box both ways, the output box up and down only", async () => {
      const { page } = await openPage();
      const overflow = await page.$$eval(".cm-scroller", (scrollers) =>
        scrollers.map((scroller) => {
          const style = getComputedStyle(scroller);
          return [scroller.closest("[id]").id, style.overflowX, style.overflowY];
        }),
      );
      assert.deepEqual(overflow, [
        ["mmo1", "scroll", "scroll"],
        ["mmo2", "hidden", "scroll"],
      ]);
      await page.close();
    });
  });

  describe("copy and cut", () => {
    const keys = [
      ["Ctrl+C", "KeyC", "copy"],
      ["Ctrl+X", "KeyX", "cut"],
    ];

    // Each box with its text, the keys that put the caret after the first character of its
    // middle line, and what then Shift+End selects.
    const boxes = [
      { id: "mmo1", text: "1,2\n3,4\n5,6", caret: ["ArrowUp", "Home", "ArrowRight"], selected: ",4", cut: "1,2\n3\n5,6" },
      { id: "mmo2", text: "3\n75\n11", caret: ["ArrowUp", "Home", "ArrowRight"], selected: "5", cut: "3\n7\n11" },
      { id: "edt1", text: "A+B*C", caret: ["Home", "ArrowRight", "ArrowRight"], selected: "B*C", cut: "A+" },
    ];
    for (const { id, text, caret, selected, cut } of boxes) {
      test(`in ${id} with nothing selected take nothing, and with a selection take it`, async () => {
        const { page } = await openPage();
        await typeInto(page, id, text);
        for (const key of caret) await page.keyboard.press(key);
        for (const [name, key, command] of keys) {
          await writeClipboard(page, "kept");
          await pressWithControl(page, key, command);
          assert.deepEqual([await valueOf(page, id), await readClipboard(page)], [text, "kept"], name);
        }
        await page.keyboard.down("Shift");
        await page.keyboard.press("End");
        await page.keyboard.up("Shift");
        await pressWithControl(page, "KeyC", "copy");
        assert.equal(await readClipboard(page), selected);
        await writeClipboard(page, "kept");
        await pressWithControl(page, "KeyX", "cut");
        assert.deepEqual([await valueOf(page, id), await readClipboard(page)], [cut, selected]);
        await page.close();
      });
    }

    // Firefox copied the input box's row behind the box.
    for (const selection of ["the caret in a row", "a row selected"]) {
      test(`take nothing while the error box is open, with ${selection} in the input box behind it`, async () => {
        const { page } = await openPage();
        await typeInto(page, "edt1", "A+B");
        await typeInto(page, "mmo1", "1,2\nabc");
        if (selection === "a row selected") {
          await page.keyboard.down("Shift");
          await page.keyboard.press("Home");
          await page.keyboard.up("Shift");
        }
        await writeClipboard(page, "kept");
        await page.click("#btn3");
        await page.waitForSelector("#errorBox[open]");
        for (const [name, key, command] of keys) {
          await pressWithControl(page, key, command);
          assert.equal(await readClipboard(page), "kept", name);
        }
        await page.keyboard.press("Enter");
        await expectClosedOnto(page, "mmo1");
        assert.equal(await valueOf(page, "mmo1"), "1,2\nabc");
        await page.close();
      });
    }
  });

  describe("undo and redo", () => {
    // Presses Ctrl+Z, Ctrl+Y or Ctrl+Shift+Z `times` times.
    async function pressHistoryKey(page, key, times = 1) {
      for (let k = 0; k < times; k++) {
        if (key === "Ctrl+Shift+Z") await page.keyboard.down("Shift");
        await pressWithControl(page, key === "Ctrl+Y" ? "KeyY" : "KeyZ", key === "Ctrl+Z" ? "undo" : "redo");
        if (key === "Ctrl+Shift+Z") await page.keyboard.up("Shift");
      }
    }

    const boxes = (page) => Promise.all(["mmo1", "edt1", "mmo2"].map((id) => valueOf(page, id)));

    // Rows typed, then a formula typed, then 批量计算: what each box then holds.
    async function typeAndRun(page) {
      await typeInto(page, "mmo1", "1,2\n3,4\n5,6");
      await typeInto(page, "edt1", "a+b");
      await runBatch(page);
      return ["1,2\n3,4\n5,6", "A+B", "3\n7\n11\n"];
    }

    // Where the focus is put, as a person puts it there.
    const places = {
      "批量计算": (page) => page.focus("#btn3"),
      "粘贴数据": (page) => page.focus("#btn1"),
      "the usage box": (page) => page.click("#mmo3"),
      "the link": (page) => page.focus("#lbl3"),
      "the page's background": async (page) => {
        const { x, y } = await middleOf(page, "below the window");
        await page.mouse.click(x, y);
      },
    };
    for (const [where, focus] of Object.entries(places)) {
      test(`with the focus on ${where} change no box`, async () => {
        const { page } = await openPage();
        const typed = await typeAndRun(page);
        await focus(page);
        for (const key of ["Ctrl+Z", "Ctrl+Y", "Ctrl+Shift+Z"]) {
          await pressHistoryKey(page, key, 4);
          assert.deepEqual(await boxes(page), typed, key);
        }
        await page.close();
      });
    }

    test("in the formula box take back and give back the formula's edits only", async () => {
      const { page } = await openPage();
      const [rows, formula, output] = await typeAndRun(page);
      await page.focus("#edt1");
      await pressHistoryKey(page, "Ctrl+Z", 10);
      assert.deepEqual(await boxes(page), [rows, "", output]);
      await pressHistoryKey(page, "Ctrl+Y", 10);
      assert.deepEqual(await boxes(page), [rows, formula, output]);
      await page.close();
    });

    // Rows typed, pasted with Ctrl+V, pasted with 粘贴数据 and dropped as a file.
    const entries = {
      typed: (page) => typeInto(page, "mmo1", "1,2\n3,4\n5,6"),
      "pasted with Ctrl+V": async (page) => {
        await writeClipboard(page, "1,2\n3,4\n5,6");
        await page.focus("#mmo1");
        await pressWithControl(page, "KeyV", "paste");
      },
      "pasted with 粘贴数据": async (page) => {
        await writeClipboard(page, "1,2\n3,4\n5,6");
        await page.click("#btn1");
        await page.waitForFunction(() => document.getElementById("mmo1").value !== "");
      },
      dropped: async (page) => {
        await dropFiles(page, await middleOf(page, "mmo1"), ["1,2\n3,4\n5,6"]);
        await page.waitForFunction(() => document.getElementById("mmo1").value !== "");
      },
    };
    for (const [how, enter] of Object.entries(entries)) {
      test(`in the input box take back and give back its own edits only: rows ${how}`, async () => {
        const { page } = await openPage();
        await enter(page);
        const rows = await valueOf(page, "mmo1");
        await typeInto(page, "edt1", "a+b");
        await page.focus("#mmo1");
        await pressHistoryKey(page, "Ctrl+Z", 20);
        assert.deepEqual(await boxes(page), ["", "A+B", ""]);
        await pressHistoryKey(page, "Ctrl+Y", 20);
        assert.deepEqual(await boxes(page), [rows, "A+B", ""]);
        await page.close();
      });
    }

    test("in the output box take back its own edits only", async () => {
      const { page } = await openPage();
      const [rows, formula, output] = await typeAndRun(page);
      await typeInto(page, "mmo2", "9");
      await pressHistoryKey(page, "Ctrl+Z", 5);
      assert.deepEqual(await boxes(page), [rows, formula, output]);
      await pressHistoryKey(page, "Ctrl+Shift+Z", 5);
      assert.deepEqual(await boxes(page), [rows, formula, `${output}9`]);
      await page.close();
    });
  });

  describe("the formula box", () => {
    test("turns letters typed into capitals and keeps the caret in place", async () => {
      const { page } = await openPage();
      await typeInto(page, "edt1", "a+b");
      assert.equal(await valueOf(page, "edt1"), "A+B");
      await page.keyboard.press("ArrowLeft");
      await page.keyboard.press("ArrowLeft");
      await page.keyboard.type("c");
      await page.keyboard.type("x");
      assert.equal(await valueOf(page, "edt1"), "ACX+B");
      await page.close();
    });

    test("turns letters pasted into capitals", async () => {
      const { page } = await openPage();
      await writeClipboard(page, "a*(b-c)");
      await page.focus("#edt1");
      await pressWithControl(page, "KeyV", "paste");
      assert.equal(await valueOf(page, "edt1"), "A*(B-C)");
      await page.close();
    });

    test("undoes and redoes typing, keeping the capitals", async () => {
      const { page } = await openPage();
      await typeInto(page, "edt1", "a+b");
      assert.equal(await valueOf(page, "edt1"), "A+B");
      await pressWithControl(page, "KeyZ", "undo");
      const undone = await valueOf(page, "edt1");
      assert.ok(undone.length < 3 && "A+B".startsWith(undone), JSON.stringify(undone));
      await page.keyboard.down("Shift");
      await pressWithControl(page, "KeyZ", "redo");
      await page.keyboard.up("Shift");
      assert.equal(await valueOf(page, "edt1"), "A+B");
      await page.close();
    });
  });

  describe("批量计算", () => {
    const runs = [
      { rows: "12,23,34\n1,2,3\n-3,4,5.5", formula: "a+2*(b+3*c)", output: "262\n23\n38\n" },
      // Blank rows give no line; a final line break gives no further row.
      { rows: "1,2\n\n   \n5,0\n", formula: "a/b", output: "0.5\nerror\n" },
      { rows: "1,3\n2,3", formula: "A/B", output: "0.333333333333333\n0.666666666666667\n" },
      { rows: "0.1,0.2\n0.00001,0\n1e15,0\n0.000015,0", formula: "a+b", output: "0.3\n1E-5\n1E15\n1.5E-5\n" },
      // A letter without a value, and a negative value after an operator, give "error".
      { rows: "1\n-2", formula: "2*a+0*b", output: "error\nerror\n" },
      // × ÷ − as a Chinese keyboard types them, and full-width brackets, are the operators.
      { rows: "1,2\n6,4", formula: "a×b−a÷（b+b）", output: "1.75\n23.25\n" },
    ];
    for (const { rows, formula, output } of runs) {
      test(`${JSON.stringify(rows)} with ${formula}`, async () => {
        const { page } = await openPage();
        await typeInto(page, "mmo1", rows);
        await typeInto(page, "edt1", formula);
        await runBatch(page);
        assert.equal(await valueOf(page, "mmo2"), output);
        await page.close();
      });
    }

    // 。 is what a Chinese input method types for the full stop: the point, as the full-width ．.
    test("reads 。 in the formula as the point", async () => {
      const { page } = await openPage();
      await typeInto(page, "mmo1", "2");
      await typeInto(page, "edt1", "a*1。5");
      await runBatch(page);
      assert.equal(await valueOf(page, "mmo2"), "3\n");
      await page.close();
    });

    test("keeps a row wider than the input box on one line, as one row", async () => {
      const { page } = await openPage();
      const row = Array.from({ length: 26 }, (_, k) => `${k + 1}000000`).join(",");
      await typeInto(page, "mmo1", row);
      await typeInto(page, "edt1", "z-a");
      await runBatch(page);
      const box = await page.$eval("#mmo1 .cm-scroller", (b) => ({
        wide: b.scrollWidth > b.clientWidth,
        tall: b.scrollHeight > b.clientHeight,
      }));
      assert.deepEqual(box, { wide: true, tall: false });
      assert.equal(await valueOf(page, "mmo2"), "25000000\n");
      await page.close();
    });

    test("wraps a line wider than the output box", async () => {
      const { page } = await openPage();
      await typeInto(page, "mmo2", "1234567890".repeat(8));
      const box = await page.$eval("#mmo2 .cm-scroller", (b) => ({
        wide: b.scrollWidth > b.clientWidth,
        lines: Math.round(b.querySelector(".cm-content").clientHeight / parseFloat(getComputedStyle(b).lineHeight)),
      }));
      assert.equal(box.wide, false);
      assert.ok(box.lines >= 2, `${box.lines} line(s)`);
      await page.close();
    });

    test("shows a large output whole, with its last line in view", async () => {
      const { page } = await openPage();
      const rows = 200_000;
      const input = Array.from({ length: rows }, (_, row) => `${row},0.5`).join("\n");
      await writeClipboard(page, input);
      await page.click("#btn1");
      await page.waitForFunction((size) => document.getElementById("mmo1").value.length === size, { timeout: 0 }, input.length);
      await typeInto(page, "edt1", "a+b");
      await runBatch(page);
      // The last lines wholly in sight, where a person looks for them: the last result over the
      // empty line after the final line break, where the caret is.
      const bottomLines = await page.$eval("#mmo2 .cm-scroller", (box) => {
        const { top, bottom } = box.getBoundingClientRect();
        return [...box.querySelectorAll(".cm-line")]
          .filter((line) => line.getBoundingClientRect().top >= top && line.getBoundingClientRect().bottom <= bottom)
          .slice(-2)
          .map((line) => line.textContent);
      });
      assert.deepEqual(bottomLines, ["199999.5", ""]);

      // The whole text, as a person gets it: select all in the box and copy.
      await page.focus("#mmo2");
      await pressWithControl(page, "KeyA", "selectAll");
      await pressWithControl(page, "KeyC", "copy");
      const copied = await readClipboard(page);
      const lines = Array.from({ length: rows }, (_, row) => `${row}.5\n`);
      assert.ok(copied === lines.join(""), `${copied.length} characters: ${copied.slice(0, 30)} … ${copied.slice(-30)}`);
      await page.close();
    });

    test("marks the page busy from the click until the output is shown", async () => {
      const page = await browser.newPage();
      // Notes the output box's text at every change of aria-busy.
      await page.evaluateOnNewDocument(() => {
        window.busyChanges = [];
        new MutationObserver(() => {
          const output = document.getElementById("mmo2").value;
          window.busyChanges.push([document.body.getAttribute("aria-busy"), output]);
        }).observe(document, { subtree: true, attributeFilter: ["aria-busy"] });
      });
      await page.goto(pageUrl, { waitUntil: "load" });
      await typeInto(page, "mmo1", "1,2");
      await typeInto(page, "edt1", "A+B");
      await runBatch(page);
      assert.deepEqual(await page.evaluate(() => window.busyChanges), [
        ["true", ""],
        ["false", "3\n"],
      ]);
      await page.close();
    });

    test("says 正在处理… in the caption from the click until the output is shown, as the window does", async () => {
      const page = await browser.newPage();
      // Notes the caption and the output box's text at every change of the caption.
      await page.evaluateOnNewDocument(() => {
        window.captions = [];
        // The caption as the page is read in is where it starts.
        let caption = "";
        new MutationObserver(() => {
          if (document.title === caption) return;
          caption = document.title;
          if (document.readyState !== "loading") window.captions.push([caption, document.getElementById("mmo2").value]);
        }).observe(document, { childList: true, characterData: true, subtree: true });
      });
      await page.goto(pageUrl, { waitUntil: "load" });
      assert.equal(await page.title(), readyCaption);
      await typeInto(page, "mmo1", "1,2");
      await typeInto(page, "edt1", "A+B");
      await runBatch(page);
      assert.deepEqual(await page.evaluate(() => window.captions), [
        [busyCaption, ""],
        [readyCaption, "3\n"],
      ]);
      await page.close();
    });

    // The window drops the clicks and keys that come while it works.
    test("during a run takes no click or Enter on 批量计算, and the first click after it runs", async () => {
      const { page } = await openPage(browser, (tab) => replaceWorkers(tab, holdingCore));
      await noteAnnouncements(page);
      await typeInto(page, "mmo1", "1,2");
      await typeInto(page, "edt1", "A+B");
      await page.click("#btn3");
      await page.waitForFunction((caption) => document.title === caption, {}, busyCaption);
      await page.click("#btn3");
      await page.click("#btn3");
      await page.keyboard.press("Enter");
      await page.keyboard.press("Enter");
      assert.equal(await page.title(), busyCaption, "the run is still under way");
      await releaseRuns(page);
      await page.waitForFunction(() => window.announced.length === 1);
      // Runs go one at a time: one asked for while this one ran would be under way now.
      assert.deepEqual(
        [await page.title(), await page.$eval("body", (body) => body.getAttribute("aria-busy")), await valueOf(page, "mmo2")],
        [readyCaption, "false", "ran\n"],
      );
      await page.click("#btn3");
      await page.waitForFunction((caption) => document.title === caption, {}, busyCaption);
      await releaseRuns(page);
      await page.waitForFunction(() => window.announced.length === 2);
      assert.equal(await page.title(), readyCaption);
      await page.close();
    });

    test("shows the progress pointer over the whole page while a run is under way", async () => {
      const page = await browser.newPage();
      // Notes the pointer that the page shows at each point, at every change of aria-busy.
      await page.evaluateOnNewDocument(() => {
        window.pointers = [];
        new MutationObserver(() => {
          const shown = window.points.map(({ x, y }) => getComputedStyle(document.elementFromPoint(x, y)).cursor);
          window.pointers.push([document.body.getAttribute("aria-busy"), ...shown]);
        }).observe(document, { subtree: true, attributeFilter: ["aria-busy"] });
      });
      await page.goto(pageUrl, { waitUntil: "load" });
      const ids = ["mmo1", "mmo2", "lbl3", "btn1", "edt1", "mmo3", "btn3", "below the window"];
      const points = await Promise.all(ids.map((id) => middleOf(page, id)));
      await page.evaluate((all) => (window.points = all), points);
      await typeInto(page, "mmo1", "1,2");
      await typeInto(page, "edt1", "A+B");
      await runBatch(page);
      const [busy, done] = await page.evaluate(() => window.pointers);
      assert.deepEqual(busy, ["true", ...ids.map(() => "progress")]);
      assert.equal(done[0], "false");
      assert.ok(done.every((pointer) => pointer !== "progress"), done.join(" "));
      await page.close();
    });

    const stops = [
      { rows: "1,2\nabc\n3,4", message: "'abc' is not a valid floating point value." },
      { rows: "1,2\n4,1e400\n3,4", message: "Floating point overflow." },
      { rows: "1,2\n1e5000,1", message: "'1e5000' is not a valid floating point value." },
    ];
    for (const { rows, message } of stops) {
      test(`stops at ${JSON.stringify(rows)} with an error box, keeping the lines before`, async () => {
        const { page } = await openPage();
        await typeInto(page, "mmo1", rows);
        await typeInto(page, "edt1", "A+B");
        await page.click("#btn3");
        await page.waitForSelector("#errorBox[open]");
        const box = await page.$eval("#errorBox", (dialog) => ({
          title: dialog.querySelector("#errorTitle").innerText,
          text: dialog.querySelector("#errorText").innerText,
          signShown: dialog.querySelector("#errorSign").getBoundingClientRect().width > 0,
          buttons: [...dialog.querySelectorAll("button")].map((button) => button.innerText),
          modal: dialog.matches(":modal"),
        }));
        assert.deepEqual(box, { title: "Batchcalc", text: message, signShown: true, buttons: ["确定"], modal: true });
        assert.equal(await valueOf(page, "mmo2"), "3\n");

        // Until 确定, a click on the page reaches nothing.
        await page.click("#mmo1");
        await page.keyboard.type("9");
        assert.equal(await valueOf(page, "mmo1"), rows);

        await page.click("#errorOk");
        assert.equal(await page.$eval("#errorBox", (dialog) => dialog.open), false);
        await page.click("#edt1", { count: 3 });
        await page.keyboard.type("b");
        await page.click("#btn3");
        await page.waitForSelector("#errorBox[open]");
        assert.equal(await valueOf(page, "mmo2"), "2\n");
        await page.close();
      });
    }

    // A field longer than 200 characters is quoted by its first 200 and its length, as the boxes
    // count characters; one of 200 is quoted whole.
    const longFields = [
      { field: "1".repeat(1_000_001), quoted: "1".repeat(200), length: 1_000_001 },
      { field: "二".repeat(300), quoted: "二".repeat(200), length: 300 },
      // A character beyond U+FFFF counts two, and is not cut in half.
      { field: `x${"😀".repeat(150)}`, quoted: `x${"😀".repeat(99)}`, length: 301 },
      { field: "x".repeat(200), quoted: "x".repeat(200), length: null },
    ];
    for (const { field, quoted, length } of longFields) {
      test(`quotes a field of ${field.length} characters (${field.slice(0, 2)}…) in an error box that fits the page`, async () => {
        const { page } = await openPage();
        await page.$eval("#mmo1", (box, text) => (box.value = text), `1,2\n3,${field}`);
        await typeInto(page, "edt1", "A+B");
        await page.click("#btn3");
        await page.waitForSelector("#errorBox[open]");
        const cut = length === null ? "" : ` (the first 200 of ${length} characters)`;
        assert.equal(await errorBoxText(page), `'${quoted}'${cut} is not a valid floating point value.`);
        const okInSight = await page.$eval("#errorOk", (ok) => {
          const { bottom, right } = ok.getBoundingClientRect();
          return bottom <= window.innerHeight && right <= window.innerWidth;
        });
        assert.ok(okInSight, "确定 in sight");
        await page.close();
      });
    }

    test("shows the error box of a field of 100 million digits within seconds, and the tab lives on", async (t) => {
      const { page } = await openPage();
      await page.$eval("#mmo1", (box) => (box.value = `1,2\n${"1".repeat(100_000_000)}`));
      await typeInto(page, "edt1", "A+B");
      const began = Date.now();
      await page.click("#btn3");
      await page.waitForSelector("#errorBox[open]", { timeout: 0 });
      const seconds = (Date.now() - began) / 1000;
      assert.equal(await errorBoxText(page), `'${"1".repeat(200)}' (the first 200 of 100000000 characters) is not a valid floating point value.`);
      await page.keyboard.press("Enter");
      await expectClosedOnto(page, "mmo1");
      assert.deepEqual(await page.$eval("#mmo1", (box) => [box.selectionStart, box.selectionEnd]), [4, 100_000_004]);
      assert.equal(await valueOf(page, "mmo2"), "3\n");
      t.diagnostic(`${engine}: 批量计算 to the error box: ${seconds.toFixed(1)} s`);
      await page.close();
    });

    // Wherever a person clicks while the error box is open, Enter or Space on the keyboard closes it.
    // (" " is Space as both browsers' protocols name the key.)
    const clicks = [
      { on: "its text", point: (page) => middleOf(page, "errorText"), key: "Enter" },
      { on: "its title", point: (page) => middleOf(page, "errorTitle"), key: " " },
      { on: "the input box behind it", point: (page) => middleOf(page, "mmo1"), key: "Enter" },
      { on: "the page below the window", point: (page) => middleOf(page, "below the window"), key: " " },
    ];
    for (const { on, point, key } of clicks) {
      test(`keeps the focus on 确定 after a click on ${on}, and ${key === " " ? "Space" : key} closes the error box`, async () => {
        const { page } = await openPage();
        await typeInto(page, "mmo1", "1,2\nabc");
        await typeInto(page, "edt1", "A+B");
        await page.click("#btn3");
        await page.waitForSelector("#errorBox[open]");
        const { x, y } = await point(page);
        await page.mouse.click(x, y);
        assert.equal(await focusedId(page), "errorOk");
        await page.keyboard.press(key);
        await expectClosedOnto(page, "mmo1");
        await page.close();
      });
    }

    // What a screen reader is told as each run ends.
    test("announces each finished run politely, with the number of lines written", async () => {
      const { page } = await openPage();
      const said = await page.$eval("#runStatus", (region) => {
        window.announced = [];
        new MutationObserver(() => region.textContent !== "" && window.announced.push(region.textContent)).observe(region, {
          childList: true,
          characterData: true,
          subtree: true,
        });
        return region.getAttribute("aria-live");
      });
      assert.equal(said, "polite");
      await typeInto(page, "mmo1", "1,2\n3,4");
      await typeInto(page, "edt1", "A+B");
      await runBatch(page);
      await page.waitForFunction(() => window.announced.length === 1);
      // The same run again is told again.
      await runBatch(page);
      await page.waitForFunction(() => window.announced.length === 2);
      await typeInto(page, "mmo1", "\nx");
      await page.click("#btn3");
      await page.waitForSelector("#errorBox[open]");
      await page.waitForFunction(() => window.announced.length === 3);
      assert.deepEqual(await page.evaluate(() => window.announced), [
        "批量计算完成，共输出 2 行结果。",
        "批量计算完成，共输出 2 行结果。",
        "批量计算已停止，输出了 2 行结果。",
      ]);
      await page.close();
    });

    // Only U+0000 to U+0020 are trimmed from a field, as in the window: a byte order mark at the
    // start of pasted rows is part of the first field.
    test("stops at a byte order mark that starts the pasted rows", async () => {
      const { page } = await openPage();
      await writeClipboard(page, "\uFEFF1,2\n3,4");
      await page.click("#btn1");
      await page.waitForFunction(() => document.getElementById("mmo1").value.length === 8);
      await typeInto(page, "edt1", "A+B");
      await page.click("#btn3");
      await page.waitForSelector("#errorBox[open]");
      assert.equal(await errorBoxText(page), "'\uFEFF1' is not a valid floating point value.");
      assert.equal(await valueOf(page, "mmo2"), "");
      await page.close();
    });

    // 100,000 rows with blank lines among them, one with a field that is not a number, one whose
    // field is beyond the range of a number, one with Chinese; the error box closed as a person
    // closes it.
    const manyRows = Array.from({ length: 100_000 }, (_, k) => (k % 7 === 3 ? " \t" : `${k},1`));
    manyRows[60_001] = "60001,x";
    const stoppedRows = [
      { rows: manyRows, stop: 60_001, message: "'x' is not a valid floating point value.", close: "Enter" },
      { rows: ["", "1e400,1", "1,2"], stop: 1, message: "Floating point overflow.", close: "a click on 确定" },
      { rows: ["3,4", "", "1,二十"], stop: 2, message: "'二十' is not a valid floating point value.", close: "Enter" },
    ];
    for (const { rows, stop, message, close } of stoppedRows) {
      test(`shows the row that stopped the run, ${rows[stop]} of ${rows.length} lines, after ${close} closes the error box`, async () => {
        const { page } = await openPage();
        const text = rows.join("\n");
        await writeClipboard(page, text);
        await page.click("#btn1");
        await page.waitForFunction((size) => document.getElementById("mmo1").value.length === size, { timeout: 0 }, text.length);
        await typeInto(page, "edt1", "A+B");
        await page.click("#btn3");
        await page.waitForSelector("#errorBox[open]", { timeout: 0 });
        assert.equal(await errorBoxText(page), message);
        if (close === "Enter") await page.keyboard.press("Enter");
        else await page.click("#errorOk");
        await expectClosedOnto(page, "mmo1");
        const from = rows.slice(0, stop).join("\n").length + (stop > 0 ? 1 : 0);
        assert.deepEqual(await page.$eval("#mmo1", (box) => [box.selectionStart, box.selectionEnd]), [from, from + rows[stop].length]);
        const linesInSight = await page.$eval("#mmo1 .cm-scroller", (box) => {
          const { top, bottom } = box.getBoundingClientRect();
          return [...box.querySelectorAll(".cm-line")]
            .filter((line) => line.getBoundingClientRect().top >= top && line.getBoundingClientRect().bottom <= bottom)
            .map((line) => line.textContent);
        });
        assert.ok(linesInSight.includes(rows[stop]), linesInSight.join(" | "));
        // The text and the results before the row stay as they were.
        assert.ok((await valueOf(page, "mmo1")) === text, "the input box's text");
        const results = rows
          .slice(0, stop)
          .filter((row) => row.trim() !== "")
          .map((row) => `${row.split(",").reduce((sum, field) => sum + Number(field), 0)}\n`);
        assert.ok((await valueOf(page, "mmo2")) === results.join(""), "the output box's lines");
        await page.close();
      });
    }

    // Firefox would move the focus to the dialog itself, where Enter does nothing.
    test("keeps Tab and Shift+Tab in the error box on its button, where Enter closes it", async () => {
      const { page } = await openPage();
      await typeInto(page, "mmo1", "abc");
      await typeInto(page, "edt1", "A");
      await page.click("#btn3");
      await page.waitForSelector("#errorBox[open]");
      const focused = [];
      for (const shift of [false, false, true, true]) {
        if (shift) await page.keyboard.down("Shift");
        await page.keyboard.press("Tab");
        if (shift) await page.keyboard.up("Shift");
        focused.push(await page.evaluate(() => document.activeElement.id));
      }
      assert.deepEqual(focused, ["errorOk", "errorOk", "errorOk", "errorOk"]);
      await page.keyboard.press("Enter");
      await page.waitForSelector("#errorBox:not([open])");
      await page.close();
    });
  });

  test("keeps the window's size when the browser window is resized", async () => {
    const { page } = await openPage();
    for (const viewport of [{ width: 400, height: 300 }, { width: 1400, height: 900 }]) {
      await page.setViewport(viewport);
      const size = await page.$eval("#Form_main", (main) => [main.offsetWidth, main.offsetHeight]);
      assert.deepEqual(size, [715, 450], JSON.stringify(viewport));
    }
    await page.close();
  });

  describe("the clipboard buttons", () => {
    test("粘贴数据 replaces the input box's text with the clipboard's, as one edit undo takes back", async () => {
      const { page } = await openPage();
      await typeInto(page, "mmo1", "9,9\n8,8");
      await writeClipboard(page, "1,2\n3,4");
      await page.click("#btn1");
      await page.waitForFunction(() => document.getElementById("mmo1").value === "1,2\n3,4");
      await page.focus("#mmo1");
      await pressWithControl(page, "KeyZ", "undo");
      assert.equal(await valueOf(page, "mmo1"), "9,9\n8,8");
      await page.close();
    });

    test("粘贴数据 with an empty clipboard leaves the input box empty", async () => {
      const { page } = await openPage();
      await typeInto(page, "mmo1", "9,9");
      await writeClipboard(page, "");
      await page.click("#btn1");
      // A read of the clipboard after the click's own read has finished.
      assert.equal(await readClipboard(page), "");
      assert.equal(await valueOf(page, "mmo1"), "");
      await page.close();
    });

    const refusals = engine === "chromium" ? ["denied", "prompt"] : ["refused in the tab"];
    for (const answer of refusals) {
      test(`粘贴数据 refused (${answer}) keeps the rows, says how to paste by hand, and Ctrl+V then pastes`, async () => {
        const { page, close } = await openPageRefusingClipboard(answer);
        await typeInto(page, "mmo1", "9,9");
        await writeClipboard(page, "1,2\n3,4");
        await page.click("#btn1");
        await page.waitForSelector("#errorBox[open]");
        assert.equal(await errorBoxText(page), "浏览器拒绝读取剪贴板，输入框未作改动。请在输入框中按 Ctrl+V 粘贴。");
        assert.equal(await valueOf(page, "mmo1"), "9,9");
        // The box closes onto the input box, where the keys paste.
        await page.keyboard.press("Enter");
        await expectClosedOnto(page, "mmo1");
        await pressWithControl(page, "KeyA", "selectAll");
        await pressWithControl(page, "KeyV", "paste");
        assert.equal(await valueOf(page, "mmo1"), "1,2\n3,4");
        await close();
      });
    }

    // Chromium asks the user before a page opened from disk reads the clipboard, and may leave
    // the read that asked unanswered after Allow; the tab's first read is made to hang so.
    test("粘贴数据 pastes once the browser's question is answered with Allow", { skip: engine !== "chromium" }, async () => {
      const { page, setClipboardRead, close } = await openPageAskingForClipboard("prompt");
      await typeInto(page, "mmo1", "9,9");
      await writeClipboard(page, "1,2\n3,4");
      await page.evaluate(() => {
        const read = navigator.clipboard.readText.bind(navigator.clipboard);
        window.clipboardAsked = false;
        navigator.clipboard.readText = () => {
          if (window.clipboardAsked) return read();
          window.clipboardAsked = true;
          return new Promise(() => {});
        };
      });
      await page.click("#btn1");
      // The user answers the question the read asked.
      await page.waitForFunction(() => window.clipboardAsked);
      await setClipboardRead("granted");
      await page.waitForFunction(() => document.getElementById("mmo1").value === "1,2\n3,4");
      assert.equal(await page.$eval("#errorBox", (dialog) => dialog.open), false);
      await close();
    });

    // Fills the output box with "3\n7\n".
    async function runTwoRows(page) {
      await typeInto(page, "mmo1", "1,2\n3,4");
      await typeInto(page, "edt1", "A+B");
      await runBatch(page);
    }

    // Clicks 复制结果 and returns what it put in the clipboard.
    async function copyOutput(page) {
      await writeClipboard(page, "before");
      await page.click("#btn2");
      await page.waitForFunction(async () => (await navigator.clipboard.readText()) !== "before");
      return readClipboard(page);
    }

    test("复制结果 selects and copies the whole output box", async () => {
      const { page } = await openPage();
      await runTwoRows(page);
      assert.equal(await copyOutput(page), "3\n7\n");
      const selection = await page.$eval("#mmo2", (box) => [box.selectionStart, box.selectionEnd]);
      assert.deepEqual(selection, [0, 4]);
      await page.close();
    });

    // The output box ends with a line break, so its last line is empty: Ctrl+End puts the caret
    // there, and 复制结果 copies whatever the box then holds, line breaks as they are.
    const edits = [
      { name: "typed on the empty last line", keys: ["Control+End", "X"], text: "3\n7\nX" },
      { name: "typed at the start", keys: ["Control+Home", "8"], text: "83\n7\n" },
      { name: "with the final line break deleted", keys: ["Control+End", "Backspace"], text: "3\n7" },
      { name: "with a line break added", keys: ["Control+End", "Enter"], text: "3\n7\n\n" },
    ];
    for (const { name, keys, text } of edits) {
      test(`复制结果 copies the output box's text ${name}`, async () => {
        const { page } = await openPage();
        await runTwoRows(page);
        await page.focus("#mmo2");
        for (const key of keys) {
          const [modifier, name] = key.includes("+") ? key.split("+") : [null, key];
          if (modifier !== null) await page.keyboard.down(modifier);
          if (name.length === 1) await page.keyboard.type(name);
          else await page.keyboard.press(name);
          if (modifier !== null) await page.keyboard.up(modifier);
        }
        assert.equal(await valueOf(page, "mmo2"), text);
        assert.equal(await copyOutput(page), text);
        await page.close();
      });
    }

    test("复制结果 refused by the browser says so, and leaves the output selected for Ctrl+C", async () => {
      let page;
      let close;
      if (engine === "chromium") {
        // A tab that may read the clipboard and is refused every write.
        const context = await browser.createBrowserContext();
        await context.overridePermissions("file://", ["clipboard-read"]);
        ({ page } = await openPage(context));
        close = () => context.close();
      } else {
        ({ page } = await openPage());
        await page.evaluate(() => {
          navigator.clipboard.writeText = () => Promise.reject(new DOMException("Refused", "NotAllowedError"));
        });
        close = () => page.close();
      }
      await runTwoRows(page);
      await page.click("#btn2");
      await page.waitForSelector("#errorBox[open]");
      assert.equal(await errorBoxText(page), "浏览器拒绝写入剪贴板，剪贴板未作改动。请在输出框中按 Ctrl+C 复制所选内容。");
      await page.keyboard.press("Enter");
      await expectClosedOnto(page, "mmo2");
      assert.deepEqual(await page.$eval("#mmo2", (box) => [box.selectionStart, box.selectionEnd]), [0, 4]);
      await close();
    });

    test("复制结果 on an empty output box leaves the clipboard as it was", async () => {
      const { page } = await openPage();
      await writeClipboard(page, "before");
      await page.click("#btn2");
      assert.equal(await readClipboard(page), "before");
      await page.close();
    });
  });

  describe("a file dropped on the page", () => {
    // Where the file is dropped on the input box holding "1,2" and "3,4", and what the box then
    // holds. A file's rows never join a row of the box, nor another file's.
    const drops = [
      { where: "at the end of 3,4", point: (page) => lineEndOf(page, "mmo1", 1), text: "1,2\n11,22\n33,44\n3,4" },
      { where: "in the middle of 1,2", point: async (page) => ({ ...(await lineEndOf(page, "mmo1", 0)), x: 20 }), text: "11,22\n33,44\n1,2\n3,4" },
      { where: "below the last line", point: (page) => middleOf(page, "mmo1"), text: "1,2\n3,4\n11,22\n33,44\n" },
      {
        where: "at the end of 3,4, two files without final line breaks",
        point: (page) => lineEndOf(page, "mmo1", 1),
        files: ["11,22", "33,44\r\n55,66"],
        text: "1,2\n11,22\n33,44\n55,66\n3,4",
      },
    ];
    for (const { where, point, files = ["11,22\n33,44\n"], text } of drops) {
      test(`enters the input box as whole rows: ${where}, one step for undo`, async () => {
        const { page } = await openPage();
        await typeInto(page, "mmo1", "1,2\n3,4");
        const taken = await dropFiles(page, await point(page), files);
        await page.waitForFunction(() => document.getElementById("mmo1").value !== "1,2\n3,4");
        assert.equal(await valueOf(page, "mmo1"), text);
        assert.deepEqual(taken, [true, true, true]);
        assert.equal(await focusedId(page), "mmo1");
        await pressWithControl(page, "KeyZ", "undo");
        assert.equal(await valueOf(page, "mmo1"), "1,2\n3,4");
        await page.close();
      });
    }

    // The browser's own drag of a file from disk, which drops only where the page accepts it.
    test("dragged from disk by the browser enters at the line it is dropped on", { skip: engine !== "chromium" }, async () => {
      const folder = await mkdtemp(path.join(tmpdir(), "batchcalc-drop-"));
      const file = path.join(folder, "rows.csv");
      try {
        await writeFile(file, "11,22\n33,44\n");
        const { page } = await openPage();
        await typeInto(page, "mmo1", "1,2\n3,4");
        const point = await lineEndOf(page, "mmo1", 1);
        const data = { items: [], files: [file], dragOperationsMask: 1 };
        await page.mouse.dragEnter(point, data);
        await page.mouse.dragOver(point, data);
        await page.mouse.drop(point, data);
        await page.waitForFunction(() => document.getElementById("mmo1").value !== "1,2\n3,4");
        assert.equal(await valueOf(page, "mmo1"), "1,2\n11,22\n33,44\n3,4");
        await page.close();
      } finally {
        await rm(folder, { recursive: true });
      }
    });

    test("enters an empty input box as its text, and its rows are computed", async () => {
      const { page } = await openPage();
      await dropFiles(page, await middleOf(page, "mmo1"), ["11,22\r\n33,44\r\n"]);
      await page.waitForFunction(() => document.getElementById("mmo1").value === "11,22\n33,44\n");
      await typeInto(page, "edt1", "A+B");
      await runBatch(page);
      assert.equal(await valueOf(page, "mmo2"), "33\n77\n");
      await page.close();
    });

    // Files as Chinese users have them: what the empty input box then holds.
    const utf16 = (text, littleEndian) =>
      [...text].flatMap((character) => {
        const unit = character.charCodeAt(0);
        return littleEndian ? [unit & 0xff, unit >> 8] : [unit >> 8, unit & 0xff];
      });
    const encodings = [
      // 数量,价格 as Chinese Excel and WPS save it: GBK, which GB18030 contains.
      { what: "GBK", bytes: [0xca, 0xfd, 0xc1, 0xbf, 0x2c, 0xbc, 0xdb, 0xb8, 0xf1, 0x0d, 0x0a, 0x31, 0x2c, 0x32, 0x0d, 0x0a], text: "数量,价格\n1,2\n" },
      { what: "UTF-16 LE with its mark", bytes: [0xff, 0xfe, ...utf16("数量,1\r\n3,4", true)], text: "数量,1\n3,4\n" },
      { what: "UTF-16 BE with its mark", bytes: [0xfe, 0xff, ...utf16("数量,1\r\n3,4", false)], text: "数量,1\n3,4\n" },
      { what: "UTF-8 with its mark", bytes: [0xef, 0xbb, 0xbf, ...new TextEncoder().encode("数量,1\n")], text: "数量,1\n" },
      { what: "UTF-8 without a mark", bytes: [...new TextEncoder().encode("数量,1\n2,3")], text: "数量,1\n2,3\n" },
    ];
    for (const { what, bytes, text } of encodings) {
      test(`reads a file in ${what} as its text`, async () => {
        const { page } = await openPage();
        await dropFiles(page, await middleOf(page, "mmo1"), [{ bytes }]);
        await page.waitForFunction(() => document.getElementById("mmo1").value !== "");
        assert.equal(await valueOf(page, "mmo1"), text);
        await page.close();
      });
    }

    // Files that are no text of rows, or too large for the page: refused with the error box, the
    // input box as it was.
    const refused = [
      {
        what: "a picture",
        files: [{ bytes: [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d, 0x49, 0x48, 0x44, 0x52] }],
        message: "文件“rows0.csv”不是由文本行组成的文件，输入框未作改动。",
      },
      {
        what: "neither UTF-8 nor GB18030",
        files: ["5,6\n", { bytes: [0x31, 0x2c, 0xff, 0x0a] }],
        message: "文件“rows1.csv”不是由文本行组成的文件，输入框未作改动。",
      },
      { what: "UTF-8 holding a NUL", files: [{ bytes: [0x31, 0x2c, 0x00, 0x32, 0x0a] }], message: "文件“rows0.csv”不是由文本行组成的文件，输入框未作改动。" },
      { what: "larger than the page takes", files: [{ mebibytes: 257 }], message: "拖入的文件共 257 MB，本页最多读入 256 MB，输入框未作改动。" },
    ];
    for (const { what, files, message } of refused) {
      test(`refuses ${what} with an error box, the input box unchanged`, async () => {
        const { page } = await openPage();
        await typeInto(page, "mmo1", "1,2\n3,4");
        await dropFiles(page, await middleOf(page, "mmo1"), files);
        await page.waitForSelector("#errorBox[open]");
        assert.equal(await errorBoxText(page), message);
        await page.keyboard.press("Enter");
        await expectClosedOnto(page, "mmo1");
        assert.equal(await valueOf(page, "mmo1"), "1,2\n3,4");
        await page.close();
      });
    }

    // A file of several pieces, a CR LF cut between two of them, shown busy until it is in.
    test("enters a large file piece by piece with the page shown busy, a CR LF between pieces one line break", async () => {
      const { page } = await openPage();
      await page.evaluate(() => {
        window.busyChanges = [];
        new MutationObserver(() => window.busyChanges.push(document.body.getAttribute("aria-busy"))).observe(document.body, {
          attributeFilter: ["aria-busy"],
        });
      });
      // Rows of eight bytes with CR LF, the first cut after its CR at 1 MiB.
      const first = `${"7".repeat(2 ** 20 - 3)},1\r`;
      const rows = Array.from({ length: 400_000 }, (_, row) => `${1_000_000 + row},1`);
      await dropFiles(page, await middleOf(page, "mmo1"), [`${first}\n${rows.join("\r\n")}\r\n`]);
      await page.waitForFunction(() => document.getElementById("mmo1").value !== "", { timeout: 0 });
      const shown = await page.$eval("#mmo1", (box) => box.value);
      assert.ok(shown === `${first.slice(0, -1)}\n${rows.join("\n")}\n`, `${shown.length} characters`);
      await page.waitForSelector('body[aria-busy="false"]');
      assert.deepEqual(await page.evaluate(() => window.busyChanges), ["true", "false"]);
      await page.close();
    });

    // The browser would leave the page for the file wherever the page does not take the drop.
    for (const id of ["mmo2", "edt1", "btn3", "Label1", "below the window"]) {
      test(`does nothing ${id.includes(" ") ? id : `on ${id}`}, and the browser stays on the page`, async () => {
        const { page } = await openPage();
        await typeInto(page, "mmo1", "1,2\n3,4");
        await typeInto(page, "edt1", "A+B");
        await runBatch(page);
        assert.deepEqual(await dropFiles(page, await middleOf(page, id), ["11,22\n33,44\n"]), [true, true, true]);
        // A drop on the input box after it shows that the first one was read and left out.
        await dropFiles(page, await middleOf(page, "mmo1"), ["5,6\n"]);
        await page.waitForFunction(() => document.getElementById("mmo1").value === "1,2\n3,4\n5,6\n");
        assert.equal(await valueOf(page, "mmo2"), "3\n7\n");
        assert.equal(await valueOf(page, "edt1"), "A+B");
        await page.close();
      });
    }
  });

  describe("leaving the page", () => {
    // Answers every question the browser asks before leaving with Stay. `asked` resolves at the
    // first one.
    function noteQuestions(page) {
      const questions = [];
      const asked = new Promise((resolve) => {
        page.on("dialog", async (dialog) => {
          questions.push(dialog.type());
          await dialog.dismiss();
          resolve();
        });
      });
      return { questions, asked };
    }

    // Each starts leaving the page and resolves once the page is left.
    const leavings = {
      reloading: (page) => {
        const left = page.waitForNavigation({ waitUntil: "load" }).catch(() => {});
        page.evaluate(() => setTimeout(() => location.reload()));
        return left;
      },
      "closing the tab": (page) => {
        const left = new Promise((resolve) => page.once("close", resolve));
        page.close({ runBeforeUnload: true });
        return left;
      },
    };
    for (const [how, leave] of Object.entries(leavings)) {
      test(`${how} with rows in the input box asks first, and Stay keeps them`, async () => {
        const { page } = await openPage();
        const { questions, asked } = noteQuestions(page);
        await page.keyboard.type("1,2\n3,4");
        await Promise.race([asked, leave(page)]);
        assert.deepEqual(questions, ["beforeunload"]);
        assert.equal(await valueOf(page, "mmo1"), "1,2\n3,4");
        await page.close();
      });
    }

    test("with the input box emptied again asks nothing", async () => {
      const { page } = await openPage();
      const { questions, asked } = noteQuestions(page);
      await page.keyboard.type("1,2");
      await pressWithControl(page, "KeyA", "selectAll");
      await page.keyboard.press("Backspace");
      await Promise.race([asked, leavings.reloading(page)]);
      assert.deepEqual(questions, []);
      assert.equal(await valueOf(page, "mmo1"), "");
      await page.close();
    });
  });

  describe("the worker", () => {
    test("answers each run, however many are under way", async () => {
      const { page } = await openPage();
      await typeInto(page, "mmo1", "1,2\n3,4");
      // Three runs posted at once, each with its own formula, each showing its own output.
      const outputs = await page.evaluate(async () => {
        const formula = document.getElementById("edt1");
        const shown = [];
        new MutationObserver(() => shown.push(document.getElementById("mmo2").value)).observe(
          document.querySelector("#mmo2 .cm-content"),
          { childList: true, subtree: true, characterData: true },
        );
        for (const text of ["A+B", "A*B", "B-A"]) {
          formula.value = text;
          document.getElementById("btn3").click();
        }
        await new Promise((resolve) => {
          new MutationObserver(() => document.body.getAttribute("aria-busy") === "false" && resolve()).observe(
            document.body,
            { attributeFilter: ["aria-busy"] },
          );
        });
        return [...new Set(shown)];
      });
      assert.deepEqual(outputs, ["3\n7\n", "2\n12\n", "1\n1\n"]);
      await page.close();
    });

    const failures = [
      { name: "does not load", script: 'throw new Error("no core here");', message: /no core here/ },
      {
        name: "dies in a run",
        script: 'self.onmessage = () => { throw new Error("lost in a run"); };',
        message: /lost in a run/,
      },
      {
        name: "reports its core broken",
        script: 'self.onmessage = ({ data }) => self.postMessage({ kind: "failed", error: "out of memory" });',
        message: /out of memory/,
      },
    ];
    for (const { name, script, message } of failures) {
      test(`that ${name} ends the run with the error box, and the next run starts a fresh one`, async () => {
        const { page, errors } = await openPage(browser, (tab) => replaceWorkers(tab, script));
        await typeInto(page, "mmo1", "1,2");
        await typeInto(page, "edt1", "A+B");
        await page.click("#btn3");
        await page.waitForSelector("#errorBox[open]");
        const text = await errorBoxText(page);
        assert.match(text, /^计算核心出错，本次计算未完成/);
        assert.match(text, message);
        assert.equal(await page.$eval("body", (body) => body.getAttribute("aria-busy")), "false");
        await page.click("#errorOk");

        await page.evaluate(() => window.restoreWorkers());
        await runBatch(page);
        assert.equal(await valueOf(page, "mmo2"), "3\n");
        assert.equal(await page.$eval("#errorBox", (dialog) => dialog.open), false);
        // The failure was the worker's own and is shown in the error box, not left in the console.
        assert.deepEqual(errors.filter((error) => !message.test(error)), []);
        await page.close();
      });
    }
  });

  describe("a run that fails in the page's own code", () => {
    // The platform refuses the page's `refused`th message to the worker from now on, once.
    const refuseMessage = (page, refused) =>
      page.evaluate((nth) => {
        const { postMessage } = Worker.prototype;
        let sent = 0;
        Worker.prototype.postMessage = function (...message) {
          sent += 1;
          if (sent !== nth) return postMessage.apply(this, message);
          Worker.prototype.postMessage = postMessage;
          throw new DOMException("The message could not be sent", "DataCloneError");
        };
      }, refused);
    // Which message: the run's start, its first piece of rows, a later piece, its end.
    const refusals = [
      { which: "the start", refused: 1, rows: 2 },
      { which: "the first rows", refused: 2, rows: 2 },
      { which: "later rows", refused: 3, rows: 50_000 },
      { which: "the end", refused: 3, rows: 2 },
    ];
    for (const { which, refused, rows } of refusals) {
      test(`when ${which} cannot be sent ends with an error box, and the next run computes`, async () => {
        const { page } = await openPage();
        const text = Array.from({ length: rows }, (_, row) => `${row},1`).join("\n");
        await page.$eval("#mmo1", (box, value) => (box.value = value), text);
        await typeInto(page, "edt1", "A+B");
        await refuseMessage(page, refused);
        await page.click("#btn3");
        await page.waitForSelector("#errorBox[open]");
        assert.equal(await errorBoxText(page), "本次计算无法完成：The message could not be sent");
        assert.equal(await page.$eval("body", (body) => body.getAttribute("aria-busy")), "false");
        await page.keyboard.press("Enter");
        await page.waitForSelector("#errorBox:not([open])");
        await runBatch(page);
        const output = await valueOf(page, "mmo2");
        assert.ok(output === Array.from({ length: rows }, (_, row) => `${row + 1}\n`).join(""), output.slice(0, 40));
        assert.equal(await page.$eval("#errorBox", (dialog) => dialog.open), false);
        await page.close();
      });
    }
  });

  describe("on paper", () => {
    // More rows than a page holds, the first wider than the input box.
    test("prints every row and every result, and after them the controls below the boxes", async () => {
      const { page } = await openPage();
      const rows = [Array.from({ length: 26 }, (_, k) => `${k + 1}000000.5`).join(","), ...Array.from({ length: 120 }, (_, k) => `${k}.25,1`)];
      await page.$eval("#mmo1", (box, text) => (box.value = text), rows.join("\n"));
      await typeInto(page, "edt1", "A+B+0.25");
      await runBatch(page);
      const results = ["3000001.25", ...Array.from({ length: 120 }, (_, k) => String(k + 1.5))];
      assert.equal(await valueOf(page, "mmo2"), results.map((result) => `${result}\n`).join(""));

      const pages = await pdfPages(await page.pdf({ format: "A4" }));
      assert.ok(pages.length > 1, `${pages.length} page(s)`);
      const printed = pages.flat();
      // The rows are the pieces with commas and points, a long row in pieces where it wraps; the
      // results are the numbers with a point.
      assert.equal(printed.filter((text) => /^[\d.,]+$/.test(text) && /,/.test(text) && /\./.test(text)).join(""), rows.join(""));
      assert.deepEqual(printed.filter((text) => /^\d+\.\d+$/.test(text)), results);
      for (const caption of ["粘贴数据", "复制结果", "公式", "批量计算"]) assert.ok(pages.at(-1).includes(caption), `${caption}: ${pages.at(-1).join(" ")}`);
      await page.close();
    });
  });

  describe("zoomed in", () => {
    // Enter on each button, the page zoomed to `zoom` times on a screen of 1280 by 720 pixels:
    // the page stays where it was, with the button in view.
    for (const zoom of [2, 3]) {
      test(`at ${zoom * 100}% keeps the page still and the button in view on Enter on each button`, async () => {
        const { page } = await openPage();
        await page.setViewport({ width: Math.round(1280 / zoom), height: Math.round(720 / zoom), deviceScaleFactor: zoom });
        const rows = Array.from({ length: 50 }, (_, k) => `${k},1`).join("\n");
        await writeClipboard(page, rows);
        await typeInto(page, "edt1", "A+B");
        const presses = [
          ["btn1", () => page.waitForFunction((text) => document.getElementById("mmo1").value === text, {}, rows)],
          ["btn3", () => page.waitForSelector('body[aria-busy="false"]')],
          ["btn2", () => page.waitForFunction(async (text) => (await navigator.clipboard.readText()) === text, {}, `${rows.split("\n").map((row) => Number(row.split(",")[0]) + 1).join("\n")}\n`)],
        ];
        for (const [id, done] of presses) {
          // Whole in view, as a person scrolls to it: the browser's focus scrolls to a button
          // only partly out of view no further.
          await page.$eval(`#${id}`, (button) => {
            button.scrollIntoView({ block: "nearest", inline: "nearest" });
            button.focus();
          });
          const where = () =>
            page.$eval(`#${id}`, (button) => {
              const { top, bottom, left, right } = button.getBoundingClientRect();
              const inView = top >= 0 && left >= 0 && bottom <= window.innerHeight && right <= window.innerWidth;
              return { scrolled: [window.scrollX, window.scrollY], inView, focused: document.activeElement === button };
            });
          const before = await where();
          assert.equal(before.inView, true, `${id} in view once focused`);
          await page.keyboard.press("Enter");
          await done();
          assert.deepEqual(await where(), before, id);
        }
        await page.close();
      });
    }
  });

  describe("the look", () => {
    // Bold labels are drawn bolder than the same text drawn normal, whether the font has a bold face
    // or the browser must make one.
    for (const id of ["lbl2", "lbl3"]) {
      test(`draws ${id} bold`, async () => {
        const { page } = await openPage();
        const bold = await inkOf(page, id);
        await page.$eval(`#${id}`, (label) => (label.style.fontWeight = "normal"));
        const normal = await inkOf(page, id);
        assert.ok(bold > normal * 1.2, `ink bold ${bold}, normal ${normal}`);
        await page.close();
      });
    }

    // The findings of serious or critical impact of an audit of the page as it is now, with every
    // finding in the message.
    async function graveFindings(page) {
      const findings = await page.evaluate(async () => {
        const results = await window.axe.run(document);
        return results.violations.map(({ id, impact, nodes }) => ({
          id,
          impact,
          targets: nodes.map((node) => node.target.join(" ")),
        }));
      });
      return [findings.filter(({ impact }) => impact === "serious" || impact === "critical"), JSON.stringify(findings)];
    }

    test("passes an accessibility audit with no serious or critical finding, opened and with both boxes full", async () => {
      const { page } = await openPage();
      await page.evaluate(axeScript);
      const [opened, openedFindings] = await graveFindings(page);
      assert.deepEqual(opened, [], openedFindings);
      // Boxes with more lines than they show, and a line wider than the input box, scroll.
      await page.$eval("#mmo1", (box) => {
        box.value = Array.from({ length: 40 }, (_, row) => `${row},${"9".repeat(row + 1)}`).join("\n");
      });
      await typeInto(page, "edt1", "A+B");
      await runBatch(page);
      assert.equal(await page.$eval("#errorBox", (dialog) => dialog.open), false);
      const [full, fullFindings] = await graveFindings(page);
      assert.deepEqual(full, [], fullFindings);
      await page.close();
    });

    test("names every box by its label for a screen reader", async () => {
      const { page } = await openPage();
      const names = await page.evaluate(() =>
        ["#mmo1 [contenteditable]", "#mmo2 [contenteditable]", "#edt1", "#mmo3"].map((selector) => {
          const box = document.querySelector(selector);
          const labelledBy = box.getAttribute("aria-labelledby");
          if (labelledBy !== null) return document.getElementById(labelledBy).textContent;
          return box.labels?.[0]?.textContent ?? box.getAttribute("aria-label");
        }),
      );
      assert.deepEqual(names, ["变量值（多个变量以英文的逗号隔开）", "运算结果", "公式", "使用说明"]);
      await page.close();
    });
  });
}

// The page with the browser's minimum font size at 24 pixels, larger than the window's 16: lines
// as tall as the font, and captions whole on one line.
function largeFontTests(engine) {
  const minimumFontSize = 24;
  let browser;
  let closeBrowser;

  before(async () => {
    ({ browser, close: closeBrowser } = await launchBrowser({ engine, minimumFontSize }));
  });

  after(() => closeBrowser());

  test("lays the rows of both boxes a line of the font apart", async () => {
    const page = await browser.newPage();
    await page.goto(pageUrl, { waitUntil: "load" });
    await typeInto(page, "mmo1", "1,2\n3,4\n5,6");
    await typeInto(page, "edt1", "A+B");
    await runBatch(page);
    for (const id of ["mmo1", "mmo2"]) {
      const tops = await page.$$eval(`#${id} .cm-line`, (lines) => lines.map((line) => line.getBoundingClientRect().top));
      const apart = tops.slice(1).map((top, k) => top - tops[k]);
      assert.ok(apart.length >= 2 && apart.every((distance) => distance >= minimumFontSize), `${id}: ${apart.join(", ")}`);
    }
    await page.close();
  });

  test("shows every caption whole, on one line, in lines as tall as the font", async () => {
    const page = await browser.newPage();
    await page.goto(pageUrl, { waitUntil: "load" });
    const ids = (await windowTable()).filter((control) => isLabel(control) || control.kind === "button").map((control) => control.id);
    const captions = await page.evaluate(
      (all, size) =>
        all.map((id) => {
          const control = document.getElementById(id);
          const text = document.createRange();
          text.selectNodeContents(control);
          const lines = text.getClientRects();
          const inside = control.getBoundingClientRect();
          const { left, right } = text.getBoundingClientRect();
          return { id, lines: lines.length, whole: left >= inside.left && right <= inside.right, tall: inside.height >= size };
        }),
      ids,
      minimumFontSize,
    );
    assert.deepEqual(
      captions,
      ids.map((id) => ({ id, lines: 1, whole: true, tall: true })),
    );
    await page.close();
  });
}

// The page in a browser that runs no script: it says that it cannot compute, over the window,
// rather than look ready.
function noScriptTests(engine) {
  let browser;
  let closeBrowser;

  before(async () => {
    ({ browser, close: closeBrowser } = await launchBrowser({ engine, javaScript: false }));
  });

  after(() => closeBrowser());

  test("says so over the window, in its words, and a click reaches no control", async () => {
    const page = await browser.newPage();
    await page.goto(pageUrl, { waitUntil: "load" });
    const notice = await page.$eval("#noScript", (text) => {
      const { top, bottom, left, right } = text.getBoundingClientRect();
      return { text: text.innerText, inView: top >= 0 && left >= 0 && bottom <= 450 && right <= 715 };
    });
    assert.deepEqual(notice, { text: "浏览器未启用 JavaScript，本页无法计算。\n请启用 JavaScript 后重新打开本页。", inView: true });
    const { x, y } = await middleOf(page, "btn3");
    assert.equal(await page.evaluate((at) => document.elementFromPoint(at.x, at.y).closest("noscript") !== null, { x, y }), true);
    await page.close();
  });
}
