// The windows' texts, as the engine words them for the desktop too: each
// element names its texts by key, data-text for what it shows, data-label
// and data-description for what a screen reader hears.
const read = new WeakMap();

export function windowTexts(engine) {
  if (!read.has(engine)) read.set(engine, JSON.parse(engine.UTF8ToString(engine._rx_window_texts())));
  return read.get(engine);
}

export function showWindowTexts(engine, root) {
  const texts = windowTexts(engine);
  const named = (attribute) => [...(root.matches?.(`[${attribute}]`) ? [root] : []),
    ...root.querySelectorAll(`[${attribute}]`)];
  for (const element of named('data-text')) element.textContent = texts[element.dataset.text];
  for (const element of named('data-label')) element.setAttribute('aria-label', texts[element.dataset.label]);
  for (const element of named('data-description')) {
    element.setAttribute('aria-description', texts[element.dataset.description]);
  }
}
