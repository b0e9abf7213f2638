// The session's actions table, as the page reads it: every button's name,
// key and state, and which key does which action. Shortcuts come written as
// Qt writes key sequences ("Ctrl+Shift+Z", "Space", "Left"); this module only
// translates that notation into the browser's key names.
import { withTexts } from './engine_texts.mjs';

export const ActionPlace = { view: 0, presentation: 1 };

// Qt's names of keys that the browser names otherwise.
const browserKeyNames = {
  Space: ' ',
  Left: 'ArrowLeft',
  Right: 'ArrowRight',
  Up: 'ArrowUp',
  Down: 'ArrowDown',
  Esc: 'Escape',
  PgUp: 'PageUp',
  PgDown: 'PageDown',
  Del: 'Delete',
  Ins: 'Insert',
};

// One key combination of a shortcut: its modifiers and its key as the
// browser's KeyboardEvent.key names it.
function parseCombination(written) {
  const parts = written === '+' ? ['+'] : written.split(/\+(?!$)/);
  const key = parts.pop();
  const modifiers = new Set(parts);
  return {
    ctrl: modifiers.has('Ctrl'),
    shift: modifiers.has('Shift'),
    alt: modifiers.has('Alt'),
    key: browserKeyNames[key] ?? key,
    written,
  };
}

// A key that a character stands for matches whatever the keyboard needs to
// type it (Shift for "+" on many); a letter matches either case.
function matches(combination, event) {
  if (event.ctrlKey !== combination.ctrl || event.altKey !== combination.alt || event.metaKey) return false;
  const typed = combination.key.length === 1;
  if (!typed || /[A-Za-z]/.test(combination.key)) {
    if (event.shiftKey !== combination.shift) return false;
  }
  return typed ? event.key.toLowerCase() === combination.key.toLowerCase() : event.key === combination.key;
}

// The browser's aria-keyshortcuts for a combination: "Control+ArrowLeft".
function ariaShortcut(combination) {
  const modifiers = [combination.ctrl && 'Control', combination.alt && 'Alt', combination.shift && 'Shift'];
  return [...modifiers.filter(Boolean), combination.key === ' ' ? 'Space' : combination.key].join('+');
}

export function readActions(engine) {
  const text = (pointer) => engine.UTF8ToString(pointer);
  const actions = [];
  const count = engine._rx_action_count();
  for (let i = 0; i < count; ++i) {
    const state = engine._rx_action_state(i);
    const shortcut = text(engine._rx_action_shortcut(i));
    actions.push({
      id: text(engine._rx_action_id(i)),
      caption: text(engine._rx_action_caption(i)),
      shortcut,
      combinations: shortcut ? shortcut.split('; ').map(parseCombination) : [],
      place: engine._rx_action_place(i),
      submenu: text(engine._rx_action_submenu(i)),
      byPage: engine._rx_action_by_page(i) !== 0,
      enabled: (state & 1) !== 0,
      checkable: (state & 2) !== 0,
      checked: (state & 4) !== 0,
    });
  }
  return actions;
}

// The first action of `places`, in their order, whose key the event is.
export function actionForKey(actions, places, event) {
  for (const place of places) {
    const found = actions.find((action) => action.place === place && action.enabled &&
      action.combinations.some((combination) => matches(combination, event)));
    if (found) return found;
  }
  return null;
}

// The keys of actions as aria-keyshortcuts lists them.
export function ariaShortcuts(actions) {
  return actions.flatMap((action) => action.combinations.map(ariaShortcut)).join(' ');
}

// Does the session's action; returns the engine's status (0 done, 2 a
// fault, 1 not the session's).
export function trigger(engine, id) {
  return withTexts(engine, [id], (name) => engine._rx_page_trigger(name));
}

// The button of an action named, keyed and described as the table says;
// its own face (a symbol) stays.
export function describeButton(button, action) {
  const keys = action.combinations.map((combination) => combination.written).join(', ');
  button.setAttribute('aria-label', action.caption);
  button.title = keys ? `${action.caption} (${keys})` : action.caption;
  if (action.combinations.length) {
    button.setAttribute('aria-keyshortcuts', action.combinations.map(ariaShortcut).join(' '));
  } else {
    button.removeAttribute('aria-keyshortcuts');
  }
  button.disabled = !action.enabled;
  if (action.checkable) button.setAttribute('aria-pressed', String(action.checked));
}
