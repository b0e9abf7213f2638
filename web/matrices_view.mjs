// The Matrices view: the engine's report of how the turn is composed for the
// page's fields, with the desktop Matrices window's choices (the check angle
// and full precision), Copy everything and Copy as LaTeX.
import { copyText } from './clipboard.mjs';
import { withTexts } from './engine_texts.mjs';

// `sendPage` hands the page's fields and choices to the engine.
export function addMatricesView(engine, sendPage) {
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
      <button id="CopyAction" type="button">Copy everything</button>
      <button id="CopyLatexAction" type="button">Copy as LaTeX</button>
      <span id="MatricesStatus" role="status"></span>
    </div>
    <textarea id="CopiedText" readonly hidden rows="6" aria-label="Text to copy"></textarea>
    <pre id="MatricesText" tabindex="0" aria-label="How the turn is composed"></pre>`;
  document.querySelector('main').append(dialog);
  const angle = dialog.querySelector('#HandAngle');
  const full = dialog.querySelector('#FullPrecision');
  const shown = dialog.querySelector('#MatricesText');
  const decimals = () => (full.checked ? -1 : engine._rx_doc_readable_decimals());

  const view = {
    sendChoices: () => withTexts(engine, [angle.value], (pointer) => engine._rx_doc_set_check_angle(pointer)),
    showLessonChoices: () => {
      angle.value = text(engine._rx_doc_check_angle_text());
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
    sendPage();
    view.update();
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
  dialog.querySelector('#CopyLatexAction').addEventListener('click', () => {
    sendPage();
    copy(text(engine._rx_doc_matrices_latex(decimals())));
  });
  return view;
}
