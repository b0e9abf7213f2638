// The Matrices view: the engine's report of how the turn is composed for the
// page's fields and of the latest fault, with the desktop Matrices window's
// choices (the check angle, full precision and the atan2 method), Copy
// everything and Copy as LaTeX.
import { copyText } from './clipboard.mjs';
import { withTexts } from './engine_texts.mjs';

// `choicesChanged` is called when the check angle or the method changes,
// which the Presentation view shows.
export function addMatricesView(engine, choicesChanged) {
  const text = (pointer) => engine.UTF8ToString(pointer);
  const dialog = document.createElement('dialog');
  dialog.id = 'MatricesWindow';
  dialog.setAttribute('aria-label', 'Matrices');
  dialog.innerHTML = `
    <form method="dialog" class="title"><span>Matrices</span><button aria-label="Close">\u00d7</button></form>
    <div class="choices">
      <label>Check a turn by <input id="HandAngle" type="text" size="8"
        aria-label="Angle of the hand check, degrees"> degrees</label>
      <label><input id="FullPrecision" type="checkbox"> Full precision</label>
      <label><input id="UseAtan2" type="checkbox" aria-label="Find phi and theta with atan2"
        aria-description="Start then turns every axis but P = Q">
        Find \u03c6 and \u03b8 with atan2 (every axis but P = Q)</label>
      <button id="CopyAction" type="button">Copy everything</button>
      <button id="CopyLatexAction" type="button">Copy as LaTeX</button>
      <span id="MatricesStatus" role="status"></span>
    </div>
    <textarea id="CopiedText" readonly hidden rows="6" aria-label="Text to copy"></textarea>
    <pre id="MatricesText" tabindex="0" aria-label="How the turn is composed"></pre>`;
  document.querySelector('main').append(dialog);
  const angle = dialog.querySelector('#HandAngle');
  const full = dialog.querySelector('#FullPrecision');
  const atan2 = dialog.querySelector('#UseAtan2');
  const shown = dialog.querySelector('#MatricesText');
  const decimals = () => (full.checked ? -1 : engine._rx_doc_readable_decimals());

  const view = {
    showLessonChoices: () => {
      angle.value = text(engine._rx_doc_check_angle_text());
      atan2.checked = engine._rx_page_axis_method() === 1;
      view.update();
    },
    update: () => {
      if (dialog.open) shown.textContent = text(engine._rx_doc_matrices_text(decimals()));
    },
    show: () => {
      if (!dialog.open) dialog.show();
      view.update();
    },
  };
  angle.value = text(engine._rx_doc_check_angle_text());
  // The angle counts when its editing finishes, as the desktop's field does.
  angle.addEventListener('change', () => {
    withTexts(engine, [angle.value], (pointer) => engine._rx_doc_set_check_angle(pointer));
    view.update();
    choicesChanged();
  });
  // The box decides how every later Start, the report, the animation, Fit
  // and the Presentation find the axis's angles: 1 is atan2.
  atan2.addEventListener('change', () => {
    engine._rx_page_set_axis_method(atan2.checked ? 1 : 0);
    view.update();
    choicesChanged();
  });
  full.addEventListener('change', view.update);
  const copied = dialog.querySelector('#CopiedText');
  const status = dialog.querySelector('#MatricesStatus');
  // Where the browser does not copy, the text stands selected for Ctrl+C.
  const copy = (words) => {
    copied.hidden = true;
    return copyText(engine, words, copied, status);
  };
  dialog.querySelector('#CopyAction').addEventListener('click', () => copy(shown.textContent));
  dialog.querySelector('#CopyLatexAction').addEventListener('click', () =>
    copy(text(engine._rx_doc_matrices_latex(decimals()))));
  return view;
}
