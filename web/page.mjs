// The page: the control panel's fields from the engine's table, Start
// played without waiting, and the finished picture drawn pixel for pixel.
import { withTexts as withTextsOf } from './engine_texts.mjs';
import { createPresentationView } from './presentation_view.mjs';
import createRotaxis from './rotaxis_wasm.mjs';

const engine = await createRotaxis();
const text = (pointer) => engine.UTF8ToString(pointer);
const withTexts = (values, use) => withTextsOf(engine, values, use);

const panel = document.getElementById('Control_Panel');
const canvas = document.getElementById('picture');
const start = document.getElementById('Start_Button');
const fields = [];

// The edit fields in the table's order, which is their Tab order, before
// the buttons.
for (let i = 0; i < engine._rx_field_count(); ++i) {
  const input = document.createElement('input');
  input.type = 'text';
  input.id = text(engine._rx_field_name(i));
  input.value = text(engine._rx_field_initial_text(i));
  input.setAttribute('aria-label', text(engine._rx_field_accessible_name(i)));
  input.style.left = `${engine._rx_field_left(i)}px`;
  input.style.top = `${engine._rx_field_top(i)}px`;
  input.style.width = `${engine._rx_field_width(i)}px`;
  if (input.id === 'EditY2') {
    input.readOnly = true;
    input.tabIndex = -1;
  }
  panel.insertBefore(input, start);
  fields.push(input);
}

function sendFields() {
  for (const input of fields) withTexts([input.id, input.value], (name, value) => engine._rx_set_field(name, value));
}

function showFault() {
  document.getElementById('error_text').textContent = text(engine._rx_messages()).split('\n')[0];
  document.getElementById('error').showModal();
}

function drawPicture() {
  const width = engine._rx_picture_width();
  const height = engine._rx_picture_height();
  const pointer = engine._rx_picture();
  const rgb = engine.HEAPU8.subarray(pointer, pointer + width * height * 3);
  const image = new ImageData(width, height);
  for (let from = 0, to = 0; from < rgb.length; from += 3, to += 4) {
    image.data[to] = rgb[from];
    image.data[to + 1] = rgb[from + 1];
    image.data[to + 2] = rgb[from + 2];
    image.data[to + 3] = 255;
  }
  canvas.getContext('2d').putImageData(image, 0, 0);
}

// Leaving EditX1, EditX2 or EditY1 recomputes Y2.
for (const name of ['EditX1', 'EditX2', 'EditY1']) {
  document.getElementById(name).addEventListener('change', leaveScaleField);
  document.getElementById(name).addEventListener('blur', leaveScaleField);
}
function leaveScaleField() {
  sendFields();
  const faulted = engine._rx_leave_scale_field() !== 0;
  document.getElementById('EditY2').value = withTexts(['EditY2'], (name) => text(engine._rx_field_text(name)));
  if (faulted) showFault();
}

start.addEventListener('click', () => {
  sendFields();
  const faulted = engine._rx_start() !== 0;
  drawPicture();
  if (faulted) showFault();
});

document.getElementById('Exit_Button').addEventListener('click', () => {
  document.querySelector('main').hidden = true;
  document.getElementById('ended').hidden = false;
});

// The picture is white before the first Start.
const context = canvas.getContext('2d');
context.fillStyle = '#fff';
context.fillRect(0, 0, canvas.width, canvas.height);
// The Presentation view follows the fields and each Start; the page calls
// presentationView.refresh() when the picture changes otherwise.
window.presentationView = createPresentationView(engine, { fields, start, after: canvas });
document.body.dataset.ready = 'true';
