// Undo and redo keep to the box that holds the focus. A browser keeps one undo list for the whole
// page: its own undo, from a button or from a box with nothing more to take back, would go on
// into another box's typing. The multi-line boxes keep their own history in their editor; the
// formula box keeps one here; the browser's own list is never used.

// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z: "undo", "redo" or null.
function historyStep(event) {
  if (!event.ctrlKey || event.altKey || event.metaKey) return null;
  const key = event.key.toLowerCase();
  if (key === "z") return event.shiftKey ? "redo" : "undo";
  if (key === "y" && !event.shiftKey) return "redo";
  return null;
}

// The edits of a one-line text box, each a step of undo. Edits made in one go (a letter and its
// capital) are one step.
class FieldHistory {
  #box;
  #done = [];
  #undone = [];
  #last;
  #noting = false;

  constructor(box) {
    this.#box = box;
    this.#last = this.#state();
    box.addEventListener("input", (event) => {
      if (event.isComposing || this.#noting) return;
      this.#noting = true;
      queueMicrotask(() => {
        this.#noting = false;
        this.#note();
      });
    });
    box.addEventListener("compositionend", () => queueMicrotask(() => this.#note()));
  }

  undo() {
    this.#note();
    if (this.#done.length === 0) return;
    this.#undone.push(this.#last);
    this.#restore(this.#done.pop());
  }

  redo() {
    this.#note();
    if (this.#undone.length === 0) return;
    this.#done.push(this.#last);
    this.#restore(this.#undone.pop());
  }

  #state() {
    const { value, selectionStart, selectionEnd } = this.#box;
    return { value, selectionStart, selectionEnd };
  }

  // Takes the box's text as it is now as the next step, when it changed.
  #note() {
    const now = this.#state();
    if (now.value !== this.#last.value) {
      this.#done.push(this.#last);
      this.#undone = [];
    }
    this.#last = now;
  }

  #restore(state) {
    this.#box.value = state.value;
    this.#box.setSelectionRange(state.selectionStart, state.selectionEnd);
    this.#last = state;
  }
}

// `field`: the formula box, an <input>.
export function keepUndoInItsBox(field) {
  const history = new FieldHistory(field);
  // After the multi-line boxes' editors have taken the keys they have a step for.
  window.addEventListener("keydown", (event) => {
    const step = historyStep(event);
    if (step === null) return;
    if (event.target === field) history[step]();
    event.preventDefault();
  });
  // Undo from the box's menu.
  field.addEventListener("beforeinput", (event) => {
    if (event.inputType !== "historyUndo" && event.inputType !== "historyRedo") return;
    event.preventDefault();
    history[event.inputType === "historyUndo" ? "undo" : "redo"]();
  });
}
