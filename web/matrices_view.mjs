// The Matrices view: the engine's report of how the turn is composed for the
// page's fields and of the latest fault, with the desktop Matrices window's
// choices (the check angle, full precision and the atan2 method), Copy
// everything and Copy as LaTeX.
import { copyText } from './clipboard.mjs';
import { withTexts } from './engine_texts.mjs';
import { showWindowTexts } from './window_texts.mjs';

// `choicesChanged` is called when the check angle or the method changes,
// which the Presentation view shows.
export function addMatricesView(engine, choicesChanged) {
  const text = (pointer) => engine.UTF8ToString(pointer);
  const dialog = document.createElement('dialog');
  dialog.id = 'MatricesWindow';
  dialog.dataset.label = 'matricesTitle';
  dialog.innerHTML = `
    <form method="dialog" class="title"><span data-text="matricesTitle"></span><button data-label="close">\u00d7</button></form>
    <div class="choices">
      <label><span data-text="handAngleBefore"></span> <input id="HandAngle" type="text" size="8"
        data-label="handAngleName" data-description="handAngleDescription"> <span data-text="handAngleAfter"></span></label>
      <label><input id="FullPrecision" type="checkbox" data-description="fullPrecisionDescription">
        <span data-text="fullPrecision"></span></label>
      <label><input id="UseAtan2" type="checkbox" data-label="atan2Name" data-description="atan2Description">
        <span data-text="atan2Caption"></span></label>
      <button id="CopyAction" type="button" data-text="copyEverything"></button>
      <button id="CopyLatexAction" type="button" data-text="copyAsLatex"></button>
      <span id="MatricesStatus" role="status"></span>
    </div>
    <textarea id="CopiedText" readonly hidden rows="6" data-label="copiedTextName"></textarea>
    <pre id="MatricesText" tabindex="0" data-label="matricesTextName" data-description="matricesTextDescription"></pre>`;
  showWindowTexts(engine, dialog);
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
