// The page in headless Chromium, opened from disk: typed into, clicked and read as a person would.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { grantClipboard, launchBrowser, makerHost, pageUrl } from "./browser.js";

let browser;
let closeBrowser;

before(async () => {
  ({ browser, close: closeBrowser } = await launchBrowser());
  await grantClipboard(browser);
});

after(() => closeBrowser());

// Opens the page in a new tab of `context`, noting every address the tab asks for and every
// error it reports.
async function openPage(context = browser) {
  const page = await context.newPage();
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

const valueOf = (page, id) => page.$eval(`#${id}`, (element) => element.value);
// The output box's text as it is shown.
const outputShown = (page) => page.$eval("#mmo2", (box) => box.innerText);
const focusedId = (page) => page.evaluate(() => document.activeElement.id);

async function typeInto(page, id, text) {
  await page.focus(`#${id}`);
  await page.keyboard.type(text);
}

// Clicks 批量计算 and waits until the output is shown.
async function runBatch(page) {
  await page.click("#btn3");
  await page.waitForSelector('body[aria-busy="false"]');
}

// The clipboard is the browser's, not the page's: the tests fill and read it through the tab.
const writeClipboard = (page, text) =>
  page.evaluate((value) => navigator.clipboard.writeText(value), text);
const readClipboard = (page) => page.evaluate(() => navigator.clipboard.readText());

describe("the page opened from disk", () => {
  test("asks for nothing beyond its own file and its worker, and reports no error", async () => {
    const { page, requests, errors } = await openPage();
    await typeInto(page, "mmo1", "1,2");
    await typeInto(page, "edt1", "A+B");
    await runBatch(page);
    assert.equal(await outputShown(page), "3\n");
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

  test("places every control where the window has it", async () => {
    const { page } = await openPage();
    const places = [
      { id: "Form_main", left: 0, top: 0, width: 715, height: 450 },
      { id: "Label1", left: 8, top: 8 },
      { id: "Label2", left: 544, top: 8 },
      { id: "mmo1", left: 8, top: 30, width: 272, height: 219 },
      { id: "mmo2", left: 435, top: 30, width: 272, height: 219 },
      { id: "lbl2", left: 312, top: 88 },
      { id: "lbl3", left: 286, top: 120 },
      { id: "lbl5", left: 285, top: 152 },
      { id: "lbl4", left: 286, top: 184 },
      { id: "btn1", left: 96, top: 272, width: 97, height: 33 },
      { id: "btn2", left: 519, top: 272, width: 97, height: 33 },
      { id: "lbl1", left: 32, top: 314 },
      { id: "edt1", left: 96, top: 311, width: 593, height: 24 },
      { id: "btn3", left: 288, top: 340, width: 113, height: 36 },
      { id: "mmo3", left: 0, top: 382, width: 715, height: 68 },
    ];
    for (const expected of places) {
      const box = await page.$eval(`#${expected.id}`, (element) => {
        const { left, top, width, height } = element.getBoundingClientRect();
        return { left, top, width, height };
      });
      const shown = Object.fromEntries(Object.keys(expected).map((key) => [key, box[key]]));
      assert.deepEqual(shown, { ...expected, id: undefined }, expected.id);
    }
    await page.close();
  });

  test("shows the window's texts, colours and fonts", async () => {
    const { page } = await openPage();
    const host = await makerHost();
    const labels = [
      { id: "Label1", text: "变量值（多个变量以英文的逗号隔开）", color: "rgb(0, 0, 0)", weight: "400" },
      { id: "Label2", text: "运算结果", color: "rgb(0, 0, 0)", weight: "400" },
      { id: "lbl2", text: "官方网址", color: "rgb(128, 0, 0)", weight: "700" },
      { id: "lbl3", text: host, color: "rgb(0, 0, 128)", weight: "700" },
      { id: "lbl5", text: "Zarvik软件工作室", color: "rgb(128, 0, 128)", weight: "400" },
      { id: "lbl4", text: "专业定做各类软件", color: "rgb(128, 0, 128)", weight: "400" },
      { id: "btn1", text: "粘贴数据" },
      { id: "btn2", text: "复制结果" },
      { id: "lbl1", text: "公式", color: "rgb(0, 0, 0)", weight: "400" },
      { id: "btn3", text: "批量计算" },
    ];
    for (const { id, text, color, weight } of labels) {
      const shown = await page.$eval(`#${id}`, (element) => {
        const style = getComputedStyle(element);
        return {
          text: element.innerText,
          color: style.color,
          weight: style.fontWeight,
          size: style.fontSize,
          face: style.fontFamily.split(",")[0],
        };
      });
      assert.equal(shown.text, text, id);
      assert.equal(shown.size, "16px", id);
      assert.equal(shown.face, "宋体", id);
      if (color !== undefined) assert.deepEqual([shown.color, shown.weight], [color, weight], id);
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
    const order = ["mmo1", "mmo2", "btn1", "btn2", "edt1", "mmo3", "btn3"];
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
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyV", { commands: ["paste"] });
    await page.keyboard.up("Control");
    assert.equal(await valueOf(page, "edt1"), "A*(B-C)");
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
  ];
  for (const { rows, formula, output } of runs) {
    test(`${JSON.stringify(rows)} with ${formula}`, async () => {
      const { page } = await openPage();
      await typeInto(page, "mmo1", rows);
      await typeInto(page, "edt1", formula);
      await runBatch(page);
      assert.equal(await outputShown(page), output);
      await page.close();
    });
  }

  test("keeps a row wider than the input box on one line, as one row", async () => {
    const { page } = await openPage();
    const row = Array.from({ length: 26 }, (_, k) => `${k + 1}000000`).join(",");
    await typeInto(page, "mmo1", row);
    await typeInto(page, "edt1", "z-a");
    await runBatch(page);
    const box = await page.$eval("#mmo1", (b) => ({ wide: b.scrollWidth > b.clientWidth, tall: b.scrollHeight > b.clientHeight }));
    assert.deepEqual(box, { wide: true, tall: false });
    assert.equal(await outputShown(page), "25000000\n");
    await page.close();
  });

  test("wraps a line wider than the output box", async () => {
    const { page } = await openPage();
    await typeInto(page, "mmo2", "1234567890".repeat(8));
    const box = await page.$eval("#mmo2", (b) => ({
      wide: b.scrollWidth > b.clientWidth,
      lines: Math.round(b.scrollHeight / parseFloat(getComputedStyle(b).lineHeight)),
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
    // The line shown at the bottom of the box, where a person looks for it.
    const bottomLine = await page.$eval("#mmo2", (box) => {
      const { left, bottom } = box.getBoundingClientRect();
      const lineHeight = parseFloat(getComputedStyle(box).lineHeight);
      const y = bottom - box.clientTop - parseFloat(getComputedStyle(box).paddingBottom) - lineHeight / 2;
      const place = document.caretRangeFromPoint(left + box.clientLeft + 4, y);
      const text = place.startContainer.data;
      const start = text.lastIndexOf("\n", place.startOffset - 1) + 1;
      const end = text.indexOf("\n", place.startOffset);
      return text.slice(start, end < 0 ? text.length : end);
    });
    assert.equal(bottomLine, "199999.5");

    // The whole text, as a person gets it: select all in the box and copy.
    await page.focus("#mmo2");
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyA", { commands: ["selectAll"] });
    await page.keyboard.press("KeyC", { commands: ["copy"] });
    await page.keyboard.up("Control");
    const copied = await readClipboard(page);
    const lines = Array.from({ length: rows }, (_, row) => `${row}.5`);
    assert.ok(copied === lines.join("\n"), `${copied.length} characters: ${copied.slice(0, 30)} … ${copied.slice(-30)}`);
    await page.close();
  });

  test("marks the page busy from the click until the output is shown", async () => {
    const page = await browser.newPage();
    // Notes the output box's text at every change of aria-busy.
    await page.evaluateOnNewDocument(() => {
      window.busyChanges = [];
      new MutationObserver(() => {
        const output = document.getElementById("mmo2").innerText;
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
      assert.deepEqual(box, { title: "Batchcalc", text: message, signShown: true, buttons: ["OK"], modal: true });
      assert.equal(await outputShown(page), "3\n");

      // Until OK, a click on the page reaches nothing.
      await page.click("#mmo1");
      await page.keyboard.type("9");
      assert.equal(await valueOf(page, "mmo1"), rows);

      await page.click("#errorOk");
      assert.equal(await page.$eval("#errorBox", (dialog) => dialog.open), false);
      await page.click("#edt1", { count: 3 });
      await page.keyboard.type("b");
      await page.click("#btn3");
      await page.waitForSelector("#errorBox[open]");
      assert.equal(await outputShown(page), "2\n");
      await page.close();
    });
  }
});

describe("the clipboard buttons", () => {
  test("粘贴数据 replaces the input box's text with the clipboard's", async () => {
    const { page } = await openPage();
    await typeInto(page, "mmo1", "9,9\n8,8");
    await writeClipboard(page, "1,2\n3,4");
    await page.click("#btn1");
    await page.waitForFunction(() => document.getElementById("mmo1").value === "1,2\n3,4");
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

  test("粘贴数据 refused by the browser leaves the input box empty", async () => {
    const context = await browser.createBrowserContext();
    const { page } = await openPage(context);
    await typeInto(page, "mmo1", "9,9");
    await page.click("#btn1");
    await page.waitForFunction(() => document.getElementById("mmo1").value === "");
    await page.evaluate(() => navigator.clipboard.readText().catch(() => null));
    assert.equal(await valueOf(page, "mmo1"), "");
    await context.close();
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
    const selection = await page.$eval("#mmo2", (box) => {
      const range = getSelection().getRangeAt(0);
      return { text: range.toString(), inBox: box.contains(range.commonAncestorContainer) };
    });
    assert.deepEqual(selection, { text: "3\n7\n", inBox: true });
    await page.close();
  });

  test("复制结果 copies the output box as the user edited it", async () => {
    const { page } = await openPage();
    await runTwoRows(page);
    await page.focus("#mmo2");
    await page.keyboard.type("8");
    assert.equal(await copyOutput(page), "83\n7\n");
    assert.equal(await outputShown(page), "83\n7\n");
    await page.close();
  });

  test("复制结果 on an empty output box leaves the clipboard as it was", async () => {
    const { page } = await openPage();
    await writeClipboard(page, "before");
    await page.click("#btn2");
    assert.equal(await readClipboard(page), "before");
    await page.close();
  });
});
