// The clipboard's text for 粘贴数据. A browser that asks the user first (Chromium, for a page
// opened from disk) may leave the read that asked unanswered even after Allow: the answer is
// watched, and after Allow the text is read afresh.

// Resolves to the read permission's status, or null where the browser keeps none (Firefox).
async function readPermission() {
  try {
    return await navigator.permissions.query({ name: "clipboard-read" });
  } catch {
    return null;
  }
}

// Resolves to the clipboard's text; rejects when the browser refuses it.
export async function readClipboardText() {
  // The read starts at once, while the click that asks for it still counts as the user's; its
  // refusal is handled below.
  const asked = navigator.clipboard.readText();
  asked.catch(() => {});
  const permission = await readPermission();
  if (permission?.state !== "prompt") return asked;
  let answered;
  const afterAnswer = new Promise((resolve, reject) => {
    answered = () => {
      if (permission.state === "granted") navigator.clipboard.readText().then(resolve, reject);
      else if (permission.state === "denied") reject(new DOMException("Refused", "NotAllowedError"));
    };
  });
  permission.addEventListener("change", answered);
  // A read refused while the question is open stands; one refused after Allow is read again.
  const readOrAnswer = asked.catch((error) => {
    if (permission.state === "granted") return afterAnswer;
    throw error;
  });
  try {
    return await Promise.race([readOrAnswer, afterAnswer]);
  } finally {
    permission.removeEventListener("change", answered);
  }
}
