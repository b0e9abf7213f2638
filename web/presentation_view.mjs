// The Presentation view: the engine's drawing of the scene (its lines,
// arrowheads, labels, legend and the decomposition's panel, all placed by
// the engine) painted with Canvas 2D on a canvas of its own, as large as
// the window or, with F11, the screen. The canvas only measures the texts
// the engine asks about and paints what it is told.
import { ActionPlace, actionForKey, describeButton, readActions, trigger } from './actions.mjs';
import { showWindowTexts } from './window_texts.mjs';

const families = {
  proportional: '"DejaVu Sans", "Liberation Sans", sans-serif',
  fixedPitch: '"DejaVu Sans Mono", "Liberation Mono", monospace',
};

function fontOf(pixelSize, fixedPitch) {
  return `${pixelSize}px ${fixedPitch ? families.fixedPitch : families.proportional}`;
}

function cssColour([red, green, blue, alpha]) {
  return `rgba(${red}, ${green}, ${blue}, ${alpha / 255})`;
}

// The height of a line of the context's letters, above and below its base.
function lineMetrics(context) {
  const measured = context.measureText('Mg');
  return { ascent: measured.fontBoundingBoxAscent, descent: measured.fontBoundingBoxDescent };
}

// What the engine asks of a text: the box of its ink, or of its lines set
// as a block (the widest line by the lines' height).
export function measureText(context, text, pixelSize, fixedPitch, ink) {
  context.font = fontOf(pixelSize, fixedPitch);
  if (ink) {
    const measured = context.measureText(text);
    return [
      measured.actualBoundingBoxLeft + measured.actualBoundingBoxRight,
      measured.actualBoundingBoxAscent + measured.actualBoundingBoxDescent,
    ];
  }
  const lines = text.split('\n');
  const { ascent, descent } = lineMetrics(context);
  return [Math.max(...lines.map((line) => context.measureText(line).width)), lines.length * (ascent + descent)];
}

function tracePoints(context, points) {
  context.beginPath();
  context.moveTo(points[0], points[1]);
  for (let i = 2; i < points.length; i += 2) context.lineTo(points[i], points[i + 1]);
}

// Lines of text in their box: centred both ways, or from its bottom left
// or top left corner.
function paintText(context, item) {
  if (item.ground) {
    context.fillStyle = cssColour(item.ground.colour);
    context.fillRect(...item.ground.rect);
  }
  context.font = fontOf(item.font.pixelSize, item.font.fixedPitch);
  context.fillStyle = cssColour(item.colour);
  context.textBaseline = 'alphabetic';
  const [x, y, width, height] = item.box;
  const lines = item.text.split('\n');
  const { ascent, descent } = lineMetrics(context);
  const step = ascent + descent;
  const top = {
    centre: y + (height - lines.length * step) / 2,
    'bottom-left': y + height - lines.length * step,
    'top-left': y,
  }[item.align];
  context.textAlign = item.align === 'centre' ? 'center' : 'left';
  const left = item.align === 'centre' ? x + width / 2 : x;
  lines.forEach((line, i) => context.fillText(line, left, top + ascent + i * step));
}

const painters = {
  line(context, item) {
    context.strokeStyle = cssColour(item.colour);
    context.lineWidth = item.width;
    context.lineCap = 'square';
    context.lineJoin = 'miter';
    context.miterLimit = 2;
    context.setLineDash(item.dashes.map((length) => length * item.width));
    tracePoints(context, item.points);
    context.stroke();
    context.setLineDash([]);
  },
  polygon(context, item) {
    context.fillStyle = cssColour(item.colour);
    tracePoints(context, item.points);
    context.closePath();
    context.fill();
  },
  disc(context, item) {
    context.fillStyle = cssColour(item.colour);
    context.beginPath();
    context.arc(item.centre[0], item.centre[1], item.radius, 0, 2 * Math.PI);
    context.fill();
  },
  rect(context, item) {
    context.fillStyle = cssColour(item.colour);
    context.fillRect(...item.rect);
  },
  text: paintText,
};

export function paintDrawing(context, drawing) {
  for (const item of drawing.items) painters[item.kind](context, item);
}

// The view, its button ("Presentation…", as the desktop's menu says) after
// `after`, and the engine's state of it: `fields` are the page's inputs,
// whose texts it follows, `start` the Start button, whose Start it shows.
export function createPresentationView(engine, { fields, start, after, afterAction }) {
  const button = document.createElement('button');
  button.id = 'PresentationButton';
  button.type = 'button';
  const presentationAction = readActions(engine).find((action) => action.id === 'PresentationAction');
  button.textContent = presentationAction.caption;
  describeButton(button, presentationAction);
  button.removeAttribute('aria-label');
  after.after(button);

  const view = document.createElement('section');
  view.id = 'Presentation';
  view.dataset.label = 'presentationTitle';
  view.tabIndex = -1;
  view.hidden = true;
  Object.assign(view.style, { position: 'fixed', inset: '0', background: '#fff', zIndex: '10', outline: 'none' });
  const canvas = document.createElement('canvas');
  canvas.id = 'presentation_canvas';
  canvas.setAttribute('role', 'img');
  Object.assign(canvas.style, { display: 'block', width: '100%', height: '100%' });
  const close = document.createElement('button');
  close.type = 'button';
  close.dataset.text = 'close';
  close.dataset.label = 'closePresentation';
  Object.assign(close.style, { position: 'absolute', bottom: '4px', right: '4px' });
  view.append(canvas, close);
  showWindowTexts(engine, view);
  document.body.append(view);

  const context = canvas.getContext('2d');
  engine.measurePresentationText = (text, pixelSize, fixedPitch, ink) =>
    measureText(context, text, pixelSize, fixedPitch, ink);
  const text = (pointer) => engine.UTF8ToString(pointer);
  let drawing = null;
  let clock = null;

  // Draws the scene again at the canvas's size in device pixels.
  function refresh() {
    if (view.hidden) return;
    const scale = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.round(canvas.clientWidth * scale));
    canvas.height = Math.max(1, Math.round(canvas.clientHeight * scale));
    drawing = JSON.parse(text(engine._rx_presentation_drawing(canvas.width, canvas.height)));
    paintDrawing(context, drawing);
    // A screen reader hears the legend.
    canvas.setAttribute('aria-label', drawing.legend);
  }

  // The decomposition's clock runs while something moves.
  function runClock() {
    if (clock !== null || !engine._rx_presentation_clock_running()) return;
    clock = setInterval(() => {
      if (!engine._rx_presentation_tick()) {
        clearInterval(clock);
        clock = null;
      }
      refresh();
    }, engine._rx_presentation_tick_milliseconds());
  }

  function open() {
    view.hidden = false;
    view.focus();
    refresh();
  }

  function closeView() {
    if (document.fullscreenElement === view) document.exitFullscreen();
    view.hidden = true;
    button.focus();
  }

  function toggleFullScreen() {
    if (document.fullscreenElement === view) {
      document.exitFullscreen();
    } else {
      view.requestFullscreen();
    }
  }

  // The keys of the session's table, the Presentation's own (the
  // decomposition's while it shows) before the view window's; F11 is the
  // page's full screen, and Esc, where nothing else takes it, closes the view.
  view.addEventListener('keydown', (event) => {
    const action = actionForKey(readActions(engine), [ActionPlace.presentation, ActionPlace.view], event);
    if (action?.id === 'FullScreenAction') {
      toggleFullScreen();
    } else if (action && !action.byPage) {
      const status = trigger(engine, action.id);
      afterAction(status);
      runClock();
      refresh();
    } else if (event.key === 'Escape' && !event.ctrlKey && !event.altKey) {
      // In full screen the browser takes Esc to leave it; in the window
      // Esc closes the view.
      closeView();
    } else {
      return;
    }
    event.preventDefault();
  });
  button.addEventListener('click', open);
  // Its key, anywhere on the page but in the view itself.
  document.addEventListener('keydown', (event) => {
    if (event.defaultPrevented || !view.hidden) return;
    if (actionForKey(readActions(engine), [ActionPlace.view], event)?.id !== 'PresentationAction') return;
    event.preventDefault();
    open();
  });
  close.addEventListener('click', closeView);
  start.addEventListener('click', refresh);
  for (const input of fields) input.addEventListener('input', refresh);
  new ResizeObserver(refresh).observe(canvas);

  return { open, close: closeView, refresh, drawing: () => drawing };
}
