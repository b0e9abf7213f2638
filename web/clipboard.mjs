// Copying a text. The browser's clipboard is missing on plain http under a
// host name and may refuse a write; then the text stands in `field`, shown
// and selected, for the user's Ctrl+C. `status` says, in the engine's words,
// which of the two happened.
export async function copyText(engine, words, field, status) {
  field.value = words;
  let copied = true;
  try {
    await navigator.clipboard.writeText(words);
  } catch {
    copied = false;
    field.hidden = false;
    field.focus();
    field.select();
  }
  status.textContent = engine.UTF8ToString(engine._rx_doc_copy_report(copied ? 1 : 0));
}
