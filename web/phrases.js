// What the boxes' editor says, in the window's language: every phrase of the editor packages the
// page bundles, the announcements a screen reader reads out included.
import { EditorState } from "@codemirror/state";

export const chinesePhrases = EditorState.phrases.of({
  "Selection deleted": "已删除所选内容",
  "Control character": "控制字符",
  close: "关闭",
});
