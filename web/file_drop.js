// Files dragged onto the page. The input box takes a file's lines as whole rows; anywhere else a
// file is taken from the browser and dropped to nothing, so the browser never leaves the page
// (and the rows typed so far) to show the file.

const carriesFiles = (event) => event.dataTransfer?.types.includes("Files") ?? false;

// A file whose text holds control characters is no file of rows (a picture, a spreadsheet): as
// the editor itself, the box leaves it out.
const looksBinary = (text) => /[\x00-\x08\x0e-\x1f]{2}/.test(text);

// The files' texts one after the other, each ending with a line break, so that no file's last
// row is glued to the next one's first.
async function rowsOf(files) {
  const texts = await Promise.all(files.map((file) => file.text()));
  return texts
    .filter((text) => text.length > 0 && !looksBinary(text))
    .map((text) => (/[\r\n]$/.test(text) ? text : `${text}\n`))
    .join("");
}

// `box`: the input box's TextBox; `place`: the element it fills.
export function takeFileDrops(box, place) {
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
      const rows = await rowsOf([...event.dataTransfer.files]);
      if (rows.length > 0) box.insertRowsAt(clientX, clientY, rows);
    },
    true,
  );
}
