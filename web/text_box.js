// The page's two multi-line text boxes. An editor that keeps only the lines in sight in the page
// lets a box hold a million lines and still take a key at once; it is set up as a plain text box:
// the browser's own caret and selection, the editing keys, Enter, undo, and nothing more.
// On paper the box shows its whole text, as plain text that the page copies into it as printing
// begins: laid out all at once, it runs over as many pages as it needs.
import { history, historyKeymap, insertNewline, isolateHistory, standardKeymap } from "@codemirror/commands";
import { EditorSelection, EditorState, Text } from "@codemirror/state";
import { EditorView, keymap } from "@codemirror/view";

import { chinesePhrases } from "./phrases.js";

// A text box copies and cuts what is selected, and with nothing selected does nothing: the editor
// would take the caret's whole line, which pasted elsewhere lands as a line of its own.
const nothingSelected = (view) => view.state.selection.ranges.every((range) => range.empty);
const copyOnlySelection = EditorView.domEventHandlers({
  copy: (event, view) => nothingSelected(view),
  cut: (event, view) => nothingSelected(view),
});

// Scrolls the box itself, never the page, so that the line at `position` shows at the box's
// bottom edge.
function scrollBoxToLine(view, position) {
  const scroller = view.scrollDOM;
  const textTop = view.documentTop - scroller.getBoundingClientRect().top + scroller.scrollTop;
  scroller.scrollTop = textTop + view.lineBlockAt(position).bottom - scroller.clientHeight;
}

// `element`: the box's place on the page, which the editor fills. `labelId`: the label that names
// the box for a screen reader. `wrap`: whether lines wider than the box wrap.
export class TextBox {
  #view;
  #extensions;
  // The box's text was replaced while the focus is elsewhere (on the button that did it): the
  // box shows its end by scrolling itself, and the page, with that button, stays where it is.
  #showEndInBoxOnly = false;

  constructor(element, { labelId, wrap }) {
    this.#extensions = [
      chinesePhrases,
      history(),
      copyOnlySelection,
      EditorView.scrollHandler.of((view, range) => {
        if (!this.#showEndInBoxOnly) return false;
        this.#showEndInBoxOnly = false;
        scrollBoxToLine(view, range.head);
        return true;
      }),
      // Enter starts a new line and nothing else: a text box copies no indentation.
      keymap.of([{ key: "Enter", run: insertNewline }, ...standardKeymap, ...historyKeymap]),
      // The editing surface is in the Tab order as it stands; the tabindex says so to tools that
      // judge keyboard access by it, such as an accessibility audit of the scrolling box.
      EditorView.contentAttributes.of({
        tabindex: "0",
        "aria-labelledby": labelId,
        spellcheck: "false",
        autocorrect: "off",
        autocapitalize: "off",
      }),
      wrap ? EditorView.lineWrapping : [],
    ];
    this.#view = new EditorView({ state: this.#stateOf(Text.empty), parent: element });
    this.#exposeAsTextArea(element);
    this.#printWhole(element);
  }

  get text() {
    return this.#view.state.doc;
  }

  // Replaces the whole text as a user's edit would, one step for undo, with the caret after it
  // in view in the box.
  replaceWith(text, userEvent) {
    const { doc } = this.#view.state;
    const insert = typeof text === "string" ? this.#view.state.toText(text) : text;
    this.#showEndInBoxOnly = true;
    this.#view.dispatch({
      changes: { from: 0, to: doc.length, insert },
      selection: EditorSelection.cursor(insert.length),
      scrollIntoView: true,
      userEvent,
    });
  }

  // Starts the box afresh with `text` (a Text), its caret at the end and the end in view in the
  // box.
  reset(text) {
    this.#view.setState(this.#stateOf(text));
    this.#showEndInBoxOnly = true;
    this.#view.dispatch({ effects: EditorView.scrollIntoView(text.length, { y: "end" }) });
  }

  // Puts `rows` (a Text of whole lines) into the box as whole rows: before the line shown at the
  // point (x, y) of the page, or after the last line when the point lies below it. One step for
  // undo; the rows come in selected and in view.
  insertRowsAt(x, y, rows) {
    const view = this.#view;
    const { doc } = view.state;
    const belowText = y > view.documentTop + view.lineBlockAt(doc.length).bottom;
    const at = belowText ? doc.length : doc.lineAt(view.posAtCoords({ x, y }, false)).from;
    // After a last line that holds text, the rows start a line of their own.
    const lead = at > doc.lineAt(at).from ? 1 : 0;
    const insert = lead === 1 ? Text.of(["", ""]).append(rows) : rows;
    view.dispatch({
      changes: { from: at, insert },
      selection: EditorSelection.range(at + lead, at + insert.length),
      scrollIntoView: true,
      userEvent: "input.drop",
      annotations: isolateHistory.of("full"),
    });
    view.focus();
  }

  // Selects the text from `from` to `to` with the focus in the box, its start in the middle of
  // the box's height.
  showRange(from, to) {
    this.#view.dispatch({
      selection: EditorSelection.range(from, to),
      effects: EditorView.scrollIntoView(from, { y: "center", x: "nearest" }),
    });
    this.#view.focus();
  }

  selectAll() {
    this.#view.dispatch({ selection: EditorSelection.range(0, this.#view.state.doc.length) });
  }

  focus() {
    this.#view.focus();
  }

  #printWhole(element) {
    const printed = document.createElement("div");
    printed.className = "printedText";
    printed.ariaHidden = "true";
    element.append(printed);
    window.addEventListener("beforeprint", () => (printed.textContent = this.#view.state.doc.toString()));
    window.addEventListener("afterprint", () => (printed.textContent = ""));
  }

  #stateOf(doc) {
    return EditorState.create({ doc, selection: EditorSelection.cursor(doc.length), extensions: this.#extensions });
  }

  // Scripts and tests reach the box as they would a text area: its `value`, its selection, and
  // focus(), which the box's place takes (out of the Tab order) and hands on to the editor.
  #exposeAsTextArea(element) {
    const view = this.#view;
    element.tabIndex = -1;
    element.addEventListener("focus", () => view.focus());
    Object.defineProperties(element, {
      value: {
        get: () => view.state.doc.toString(),
        set: (text) => this.reset(view.state.toText(String(text))),
      },
      selectionStart: { get: () => view.state.selection.main.from },
      selectionEnd: { get: () => view.state.selection.main.to },
    });
  }
}
