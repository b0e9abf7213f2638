// The page: the control panel's fields from the engine's table, and the
// view window's picture, played one tick at a time as the desktop plays it.
// The engine keeps every rule; this module paces its clock, hands it the
// fields, the keys and the pointer, and shows the picture, the caption, the
// description and the error box. Until the engine has loaded, the page says
// so, and why it may never load.
import { ActionPlace, actionForKey, ariaShortcuts, describeButton, readActions, trigger } from './actions.mjs';
import { addDocuments } from './documents.mjs';
import { withTexts as withTextsOf } from './engine_texts.mjs';
import { addPracticeView } from './practice_view.mjs';
import { createPresentationView } from './presentation_view.mjs';
import { showWindowTexts } from './window_texts.mjs';
import createRotaxis from './rotaxis_wasm.mjs';

const loading = document.getElementById('loading');
let engine;
try {
  engine = await createRotaxis();
} catch (error) {
  loading.textContent = `${loading.dataset.failed} ${error.message ?? error}`;
  throw error;
}
loading.remove();
const main = document.querySelector('main');
main.hidden = false;
const text = (pointer) => engine.UTF8ToString(pointer);
const withTexts = (values, use) => withTextsOf(engine, values, use);
const loaded = performance.now();

// The control panel's labels, buttons and track bar at the desktop's places,
// and every text of the page, as the engine's tables give them.
const panel = document.getElementById('Control_Panel');
function placed(element, place) {
  Object.assign(element.style, { left: `${place.left}px`, top: `${place.top}px`, width: `${place.width}px` });
  return element;
}
function panelButton(designed) {
  const button = placed(document.createElement('button'), designed);
  button.id = designed.name;
  button.textContent = designed.text;
  button.setAttribute('aria-description', designed.description);
  return button;
}
{
  const designed = JSON.parse(text(engine._rx_control_panel()));
  panel.setAttribute('aria-label', designed.title);
  for (const label of designed.labels) {
    const span = placed(document.createElement('span'), label);
    span.id = label.name;
    span.textContent = label.text;
    span.dataset.size = label.pixelHeight;
    panel.append(span);
  }
  const track = placed(document.createElement('input'), designed.speed);
  Object.assign(track, { id: designed.speed.name, type: 'range', min: designed.speed.first,
    max: designed.speed.last, step: 1, value: designed.speed.first });
  track.setAttribute('aria-label', designed.speed.accessibleName);
  track.setAttribute('aria-description', designed.speed.description);
  // In the desktop's Tab order: Start, the fields, Exit, the fields, the speed.
  panel.append(panelButton(designed.start), panelButton(designed.exit), track);
}
showWindowTexts(engine, document.body);
const canvas = document.getElementById('picture');
const start = document.getElementById('Start_Button');
const speed = document.getElementById('TrackBar1');
const errorBox = document.getElementById('error');
const caption = document.getElementById('caption');
const fields = [];
// The documents' part of the page, once added: its Matrices view follows
// the fields and the faults.
let documents = null;

// The edit fields from the table, in the desktop's Tab order: Start, the
// box, the angles and the scale, Exit, the axis, the speed.
const exit = document.getElementById('Exit_Button');
// Each input field's own description, which a refusal replaces.
const descriptions = new Map();
for (let i = 0; i < engine._rx_field_count(); ++i) {
  const input = document.createElement('input');
  input.type = 'text';
  input.id = text(engine._rx_field_name(i));
  input.value = text(engine._rx_field_initial_text(i));
  input.setAttribute('aria-label', text(engine._rx_field_accessible_name(i)));
  input.setAttribute('aria-description', text(engine._rx_field_accessible_description(i)));
  input.style.left = `${engine._rx_field_left(i)}px`;
  input.style.top = `${engine._rx_field_top(i)}px`;
  input.style.width = `${engine._rx_field_width(i)}px`;
  if (!engine._rx_field_takes_input(i)) {
    input.readOnly = true;
    input.tabIndex = -1;
  } else {
    descriptions.set(input, input.getAttribute('aria-description'));
    // A field left for another control, not the window losing the focus.
    input.addEventListener('blur', () => {
      if (document.hasFocus()) markIfNotANumber(input);
    });
  }
  panel.insertBefore(input, engine._rx_field_after_exit(i) ? speed : exit);
  // The engine keeps what is typed, once, for every feature of the page.
  input.addEventListener('input', () => {
    withTexts([input.id, input.value], (name, value) => engine._rx_set_field(name, value));
    // Typing is a step to undo.
    showActions();
  });
  // Leaving a scale field recomputes Y2.
  if (engine._rx_field_is_scale(i)) {
    input.addEventListener('blur', leaveScaleField);
  }
  // Then its typing ends: typing there again is an undo step of its own.
  input.addEventListener('blur', () => {
    if (document.hasFocus()) engine._rx_leave_field();
  });
  fields.push(input);
}

// Under "Check what is typed" a field that holds no plain number is framed
// in red and says why, once it is left, when the switch turns, and when a
// lesson fills the fields.
const strictInput = document.getElementById('StrictInputAction');
function markIfNotANumber(input) {
  const refusal = withTexts([input.id], (name) => text(engine._rx_field_refusal(name)));
  input.classList.toggle('refused', refusal !== '');
  input.setAttribute('aria-description', refusal || descriptions.get(input));
}
function markEveryField() {
  strictInput.checked = engine._rx_page_strict_input() !== 0;
  for (const input of descriptions.keys()) markIfNotANumber(input);
}
strictInput.addEventListener('change', () => {
  engine._rx_page_set_strict_input(strictInput.checked ? 1 : 0);
  markEveryField();
  documents?.update();
});

// Exploring writes the fields; only those that changed are touched.
function showFields() {
  for (const input of fields) {
    const value = withTexts([input.id], (name) => text(engine._rx_field_text(name)));
    if (input.value !== value) input.value = value;
  }
}

// Only the changed pixels are put, which keeps a frame's work small.
function drawPicture(pointer) {
  const rgba = new Uint8ClampedArray(engine.HEAPU8.buffer, pointer, canvas.width * canvas.height * 4);
  canvas.getContext('2d').putImageData(new ImageData(rgba, canvas.width, canvas.height), 0, 0,
    engine._rx_page_changed_left(), engine._rx_page_changed_top(),
    engine._rx_page_changed_width(), engine._rx_page_changed_height());
}

function showFault() {
  document.getElementById('error_text').textContent = text(engine._rx_messages()).split('\n')[0];
  if (!errorBox.open) errorBox.showModal();
}

// The clock: as the desktop's timer, the first tick a second after the
// program started, then one each speed interval, read from the track bar at
// every tick. A tick without a run changes nothing, so the clock sleeps
// then; a Start wakes it for the tick the desktop's timer would make next:
// at that first second, or one interval on.
let clock = null;
// The track bar is read at each tick, as the desktop's timer reads it.
const interval = () => {
  engine._rx_doc_set_speed(Number(speed.value));
  return engine._rx_page_tick_interval();
};

function wake() {
  if (clock !== null || !engine._rx_page_running()) return;
  const first = loaded + engine._rx_page_first_interval() - performance.now();
  clock = setTimeout(tick, first > 0 ? first : interval());
}

// The error box holds the turn while it is open.
function tick() {
  clock = null;
  show(engine._rx_page_tick(errorBox.open));
}

// After every call of the engine: the picture if it changed, the view
// window's caption as the page's title and above the picture, the picture's
// description, a fault's error box, and the clock for a run that began.
function show(status) {
  const pointer = engine._rx_page_picture();
  if (pointer) {
    drawPicture(pointer);
    // The Presentation view, when open, shows the turn as it plays.
    window.presentationView?.refresh();
  }
  const title = text(engine._rx_page_caption());
  document.title = title;
  if (caption.textContent !== title) caption.textContent = title;
  canvas.setAttribute('aria-description', text(engine._rx_page_description()));
  showActions();
  if (status !== 0) {
    showFault();
    // The Matrices view tells why it arose.
    documents?.update();
  }
  wake();
}

// A call that reads the fields and may explore, which writes them; a
// replay in the new view comes once the events at hand are handled, so
// that a drag's moves replay once.
let replayAsked = false;
function act(call) {
  const status = call();
  showFields();
  show(status);
  // Exploring writes the fields, which the Matrices view follows.
  documents?.update();
  if (engine._rx_page_replay_pending() && !replayAsked) {
    replayAsked = true;
    setTimeout(() => {
      replayAsked = false;
      show(engine._rx_page_replay());
    }, 0);
  }
}

// Leaving a scale field for another control recomputes Y2, once; the
// window losing the focus is no leaving.
function leaveScaleField() {
  if (!document.hasFocus()) return;
  const status = engine._rx_leave_scale_field();
  showFields();
  if (status !== 0) showFault();
  documents?.update();
}

start.addEventListener('click', () => act(() => engine._rx_page_start()));

// Exit ends everything the page offers until it is loaded again.
exit.addEventListener('click', () => {
  engine._rx_page_end();
  clearTimeout(clock);
  clock = null;
  documents?.end();
  window.presentationView?.close();
  for (const dialog of document.querySelectorAll('dialog[open]')) dialog.close();
  main.hidden = true;
  document.getElementById('ended').hidden = false;
  document.querySelector('#ended a').focus();
});

// The view window's actions, from the session's table: each a button below
// the picture and a key on the picture, as the desktop's context menu and
// shortcuts; undo and redo anywhere but in a field, whose own undo is the
// browser's.
let actionTable = readActions(engine);
const projectionMenu = document.getElementById('ProjectionMenu');
const projections = actionTable.filter((action) => action.submenu && action.id.endsWith('ProjectionAction'));
document.getElementById('ProjectionMenuCaption').textContent = projections[0].submenu;
for (const action of projections) projectionMenu.add(new Option(action.caption, action.id));
for (const option of projectionMenu.options) option.id = option.value;
projectionMenu.addEventListener('change', () => act(() => trigger(engine, projectionMenu.value)));
document.getElementById('StrictInputCaption').textContent =
  actionTable.find((action) => action.id === 'StrictInputAction').caption;
for (const id of ['EyeDistanceAction', 'UndoAction', 'RedoAction']) {
  document.getElementById(id).textContent = actionTable.find((action) => action.id === id).caption;
}
// The picture's keys: every action of the view that the session does.
canvas.setAttribute('aria-keyshortcuts',
  ariaShortcuts(actionTable.filter((action) => action.place === ActionPlace.view && !action.byPage)));
function showActions() {
  actionTable = readActions(engine);
  for (const action of actionTable) {
    if (action.place !== ActionPlace.view) continue;
    const button = document.getElementById(action.id);
    if (button instanceof HTMLButtonElement) describeButton(button, action);
    // "Check what is typed" stays on while a practice is open.
    if (button instanceof HTMLInputElement) {
      button.disabled = !action.enabled;
      button.checked = action.checked;
    }
    if (projections.some((projection) => projection.id === action.id) && action.checked) projectionMenu.value = action.id;
  }
}
for (const action of actionTable) {
  if (action.byPage || action.place !== ActionPlace.view) continue;
  const button = document.getElementById(action.id);
  if (button instanceof HTMLButtonElement) button.addEventListener('click', () => act(() => trigger(engine, action.id)));
}
const undoActions = new Set(['UndoAction', 'RedoAction']);
canvas.addEventListener('keydown', (event) => {
  const action = actionForKey(actionTable, [ActionPlace.view], event);
  if (!action || action.byPage || undoActions.has(action.id)) return;
  event.preventDefault();
  act(() => trigger(engine, action.id));
});
document.addEventListener('keydown', (event) => {
  // A key the picture or the Presentation took is done.
  if (event.defaultPrevented) return;
  if (event.target instanceof HTMLInputElement || event.target instanceof HTMLTextAreaElement) return;
  const action = actionForKey(actionTable, [ActionPlace.view], event);
  if (!action || !undoActions.has(action.id)) return;
  event.preventDefault();
  act(() => trigger(engine, action.id));
  markEveryField();
  documents?.showChoices();
  window.presentationView?.refresh();
});

// The pointer: one dragged turns the view so that the scene follows the
// hand, two pinched zoom, as the wheel does. The engine counts in the
// picture's pixels, which a narrow window shows smaller.
const pointers = new Map();
const pictureScale = () => canvas.width / canvas.clientWidth;
const distance = () => {
  const [a, b] = pointers.values();
  return Math.hypot(a.x - b.x, a.y - b.y);
};
let pinchFrom = 0;
canvas.addEventListener('pointerdown', (event) => {
  if (event.pointerType === 'mouse' && event.button !== 0) return;
  canvas.setPointerCapture(event.pointerId);
  pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
  if (pointers.size === 1) {
    engine._rx_page_pointer_down(event.clientX * pictureScale(), event.clientY * pictureScale());
  } else if (pointers.size === 2) {
    engine._rx_page_pointer_up();
    pinchFrom = distance();
    engine._rx_page_begin_pinch();
  }
});
canvas.addEventListener('pointermove', (event) => {
  if (!pointers.has(event.pointerId)) return;
  pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
  if (pointers.size === 2) {
    if (pinchFrom > 0) act(() => engine._rx_page_pinch(distance() / pinchFrom));
    return;
  }
  if (pointers.size === 1 && pinchFrom === 0) {
    act(() => engine._rx_page_pointer_move(event.clientX * pictureScale(), event.clientY * pictureScale()));
  }
});
const lift = (event) => {
  pointers.delete(event.pointerId);
  if (pointers.size < 2 && pinchFrom > 0) {
    pinchFrom = 0;
    engine._rx_page_end_pinch();
  }
  if (pointers.size === 0) engine._rx_page_pointer_up();
};
canvas.addEventListener('pointerup', lift);
canvas.addEventListener('pointercancel', lift);
canvas.addEventListener('wheel', (event) => {
  event.preventDefault();
  act(() => engine._rx_page_wheel(event.deltaY, event.deltaMode === WheelEvent.DOM_DELTA_LINE));
}, { passive: false });

// The eye distance of the next Start, as the context menu of the desktop's
// view window asks it. The question and the warning are the desktop's, in the page's own dialogs.
const eyeBox = document.getElementById('EyeDistanceBox');
const eyeField = document.getElementById('EyeDistanceField');
const eyeWarning = document.getElementById('EyeDistanceWarning');
document.getElementById('EyeDistanceQuestion').textContent = text(engine._rx_page_eye_distance_question());
document.getElementById('EyeDistanceAction').addEventListener('click', () => {
  eyeField.value = text(engine._rx_page_eye_distance());
  eyeBox.returnValue = '';
  eyeBox.showModal();
  eyeField.select();
});
eyeBox.addEventListener('close', () => {
  if (eyeBox.returnValue !== 'ok') return;
  const problem = withTexts([eyeField.value], (value) => text(engine._rx_page_set_eye_distance(value)));
  if (!problem) return;
  document.getElementById('EyeDistanceProblem').textContent = problem;
  eyeWarning.showModal();
});

// The picture is white before the first Start.
show(0);
documents = await addDocuments(engine, {
  // A lesson replaced the fields and drew the picture of them again.
  fieldsReplaced: () => {
    showFields();
    markEveryField();
    show(0);
    window.presentationView?.refresh();
  },
  choicesChanged: () => window.presentationView?.refresh(),
});
// The Presentation view follows the fields and each Start; the page calls
// presentationView.refresh() when the picture changes otherwise.
window.presentationView = createPresentationView(engine, {
  fields,
  start,
  after: document.getElementById('FinishedAction'),
  // An action of the view's keys shows as the buttons' do.
  afterAction: (status) => act(() => status),
});
// Practice: a student's key types its axis into the fields and its angle
// into the check angle; while it is open, the Matrices view and the
// Presentation keep back what the tasks ask.
addPracticeView(engine, {
  after: document.getElementById('PresentationButton'),
  changed: () => {
    showFields();
    markEveryField();
    show(0);
    documents.showChoices();
    window.presentationView.refresh();
  },
});
document.body.dataset.ready = 'true';
