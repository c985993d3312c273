// Files dragged onto the page. The input box takes a file's lines as whole rows; anywhere else a
// file is taken from the browser and dropped to nothing, so the browser never leaves the page
// (and the rows typed so far) to show the file.
import { Text } from "@codemirror/state";

import { nextTask, textOfPiece } from "./text_pieces.js";

// The most the input box takes in one drop. Ten million rows of three numbers are about 150 MB;
// the browser's limit on one text (about 512 MB in Chromium) is far above it, and the rows of a
// larger file would take the page's memory whole.
const largestDrop = 256 * 2 ** 20;

// How much of a file is read and taken apart in one task: a few milliseconds of work.
const pieceBytes = 1 << 20;

// A file that could not be taken, and what the error box says of it.
class Refusal extends Error {}

// A text whose control characters come in runs is no file of rows (a picture, a spreadsheet's
// own format): as the editor itself, the box leaves it out.
const looksBinary = (text) => /[\x00-\x08\x0e-\x1f]{2}/.test(text);

// The encoding that a byte order mark at the start of `bytes` names, or null.
function markedEncoding(bytes) {
  if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) return "utf-8";
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return "utf-16le";
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return "utf-16be";
  return null;
}

// The file's text in `encoding`, decoded and split into lines a piece at a time, the page's thread
// free between the pieces. Throws the decoder's TypeError on bytes that are not of the encoding,
// and a Refusal on a NUL byte outside UTF-16, or on text that looks binary.
async function textIn(file, encoding) {
  const decoder = new TextDecoder(encoding, { fatal: true });
  const sixteenBits = encoding.startsWith("utf-16");
  let text = Text.empty;
  // A CR at the end of a piece may be the first half of a CR LF.
  let held = "";
  for (let from = 0; from < file.size; from += pieceBytes) {
    const bytes = new Uint8Array(await file.slice(from, from + pieceBytes).arrayBuffer());
    if (!sixteenBits && bytes.includes(0)) throw new Refusal();
    let piece = held + decoder.decode(bytes, { stream: true });
    held = piece.endsWith("\r") ? "\r" : "";
    if (held !== "") piece = piece.slice(0, -1);
    if (looksBinary(piece)) throw new Refusal();
    text = text.append(textOfPiece(piece));
    await nextTask();
  }
  return text.append(textOfPiece(held + decoder.decode()));
}

// The file's text: UTF-8 or UTF-16 as its byte order mark says, else UTF-8 when it is valid
// UTF-8, else GB18030, the superset of GBK in which Chinese Windows' spreadsheets save text.
// Throws a Refusal when it is none of these.
async function textOfFile(file) {
  const marked = markedEncoding(new Uint8Array(await file.slice(0, 3).arrayBuffer()));
  for (const encoding of marked === null ? ["utf-8", "gb18030"] : [marked]) {
    try {
      return await textIn(file, encoding);
    } catch (error) {
      if (!(error instanceof TypeError)) throw error;
    }
  }
  throw new Refusal();
}

const lineBreak = Text.of(["", ""]);

// The files' texts one after the other, each ending with a line break, so that no file's last
// row is glued to the next one's first. Rejects with the error box's text when a file cannot be
// taken: then none is.
async function rowsOf(files) {
  const size = files.reduce((sum, file) => sum + file.size, 0);
  if (size > largestDrop) {
    const megabytes = (size / 2 ** 20).toFixed(0);
    throw new Refusal(`拖入的文件共 ${megabytes} MB，本页最多读入 ${largestDrop / 2 ** 20} MB，输入框未作改动。`);
  }
  let rows = Text.empty;
  for (const file of files) {
    let text;
    try {
      text = await textOfFile(file);
    } catch (error) {
      if (error instanceof Refusal) throw new Refusal(`文件“${file.name}”不是由文本行组成的文件，输入框未作改动。`);
      throw new Refusal(`文件“${file.name}”无法读入，输入框未作改动：${error?.message ?? error}`);
    }
    if (text.length === 0) continue;
    rows = rows.append(text);
    if (text.line(text.lines).length > 0) rows = rows.append(lineBreak);
  }
  return rows;
}

const carriesFiles = (event) => event.dataTransfer?.types.includes("Files") ?? false;

// `box`: the input box's TextBox; `place`: the element it fills. `whileBusy(work)`: runs the
// async `work` with the page shown busy. `refuse(text)`: shows the error box's text.
export function takeFileDrops(box, place, { whileBusy, refuse }) {
  const onBox = (event) => place.contains(event.target);
  // Taken before the editor sees the events, which would put a file's text at the point of the
  // drop, in the middle of a row.
  const accept = (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = onBox(event) ? "copy" : "none";
  };
  window.addEventListener("dragenter", accept, true);
  window.addEventListener("dragover", accept, true);
  window.addEventListener(
    "drop",
    async (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      if (!onBox(event)) return;
      const { clientX, clientY } = event;
      const files = [...event.dataTransfer.files];
      try {
        const rows = await whileBusy(() => rowsOf(files));
        if (rows.length > 0) box.insertRowsAt(clientX, clientY, rows);
      } catch (error) {
        refuse(error instanceof Refusal ? error.message : `拖入的文件无法读入，输入框未作改动：${error?.message ?? error}`);
      }
    },
    true,
  );
}
