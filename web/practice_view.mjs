// The Practice view: the student's key, then the tasks of the engine's
// practice in the sheet's order, each with its prompt and its cells (one
// number, x, y and z, or a 4 x 4 grid, as the engine lays them out), Check,
// Reveal where the lesson allows it, each task's result, the score and the
// result code with Copy. The engine (practice_api.cpp) keeps what is typed,
// checks it and writes every text; this module builds the fields from its
// JSON and hands it what the student types.
import { describeButton, readActions } from './actions.mjs';
import { copyText } from './clipboard.mjs';
import { withTexts as withTextsOf } from './engine_texts.mjs';
import { showWindowTexts } from './window_texts.mjs';

// The view's button ("Practice…", as the desktop's menu says) after
// `after`; `changed` shows what opening, closing or revealing changed
// elsewhere: the fields and the check angle of a student's key, and the
// Matrices view and the Presentation, which keep back what the tasks ask.
export function addPracticeView(engine, { after, changed }) {
  const text = (pointer) => engine.UTF8ToString(pointer);
  const withTexts = (values, use) => withTextsOf(engine, values, use);
  const readState = () => JSON.parse(text(engine._rx_practice_state()));

  const button = document.createElement('button');
  button.id = 'PracticeAction';
  button.type = 'button';
  const action = readActions(engine).find((entry) => entry.id === 'PracticeAction');
  button.textContent = action.caption;
  describeButton(button, action);
  after.after(button);

  const view = document.createElement('dialog');
  view.id = 'PracticeWindow';
  view.dataset.label = 'practiceTitle';
  view.innerHTML = `
    <form method="dialog" class="title"><h2 data-text="practiceTitle"></h2><button id="ClosePractice"
      data-label="close">\u00d7</button></form>
    <form id="PracticeKeyForm" class="key">
      <label for="PracticeKey" data-text="practiceKeyQuestion"></label>
      <span class="row"><input id="PracticeKey" type="text" autocomplete="off" autocapitalize="off"
        spellcheck="false" enterkeyhint="go"><button id="PracticeOpen" data-text="ok"></button></span>
    </form>
    <p id="PracticeProblem" role="alert"></p>
    <div id="PracticeSheet" hidden>
      <p id="PracticeScene"></p>
      <ul id="PracticePoints"></ul>
      <form id="PracticeAnswers"><ol id="PracticeTasks"></ol></form>
      <div class="footer">
        <p class="row"><button id="PracticeCheck" form="PracticeAnswers" data-text="practiceCheck"></button>
          <button id="PracticeReveal" type="button" data-text="practiceReveal"></button></p>
        <div id="PracticeResult" hidden>
          <p id="PracticeScore" role="status"></p>
          <p class="row"><input id="PracticeCode" type="text" readonly aria-labelledby="PracticeScore"><button
            id="PracticeCopy" type="button" data-text="practiceCopy"></button></p>
          <p id="PracticeCopyStatus" role="status"></p>
        </div>
      </div>
    </div>`;
  showWindowTexts(engine, view);
  document.querySelector('main').append(view);
  const element = (id) => view.querySelector(`#${id}`);
  const key = element('PracticeKey');
  const problem = element('PracticeProblem');
  const sheet = element('PracticeSheet');
  const tasks = element('PracticeTasks');
  const reveal = element('PracticeReveal');
  const result = element('PracticeResult');
  const code = element('PracticeCode');
  // Each task's cells, in the engine's order, by task id.
  const cells = new Map();

  // A cell of a task, typed as a student types: every answer may be
  // negative but the number of a factor. A phone's decimal keypad (iOS)
  // has no minus sign, so a signed answer takes the whole keyboard, where
  // "-", "\u2212" and a decimal comma can all be typed.
  function cellField(task, index, id) {
    const input = document.createElement('input');
    Object.assign(input, { type: 'text', id, autocomplete: 'off', spellcheck: false });
    input.setAttribute('inputmode', task.signed ? 'text' : 'numeric');
    input.setAttribute('autocapitalize', 'off');
    input.setAttribute('autocorrect', 'off');
    input.setAttribute('aria-describedby', `result-${task.id}`);
    input.value = task.cells[index].text;
    input.addEventListener('input', () => withTexts([task.id, input.value],
      (taskId, typed) => engine._rx_practice_set_answer(taskId, index, typed)));
    return input;
  }

  // One task: its prompt as the label of its one field, or as the legend of
  // its group of cells, laid out in the engine's number of columns.
  function taskItem(task) {
    const item = document.createElement('li');
    const id = `answer-${task.id}`;
    const fields = [];
    if (task.cells.length === 1) {
      const label = document.createElement('label');
      label.htmlFor = id;
      label.textContent = task.prompt;
      fields.push(cellField(task, 0, id));
      item.append(label, fields[0]);
    } else {
      const group = document.createElement('fieldset');
      group.id = id;
      const legend = document.createElement('legend');
      legend.textContent = task.prompt;
      const grid = document.createElement('div');
      grid.className = 'cells';
      grid.style.setProperty('--columns', task.columns);
      task.cells.forEach((cell, index) => {
        const input = cellField(task, index, `${id}-${index + 1}`);
        input.setAttribute('aria-label', cell.name);
        fields.push(input);
      });
      grid.append(...fields);
      group.append(legend, grid);
      item.append(group);
    }
    const said = document.createElement('p');
    said.id = `result-${task.id}`;
    said.className = 'result';
    item.append(said);
    cells.set(task.id, fields);
    return item;
  }

  // The whole sheet of a practice just opened.
  function showSheet(state) {
    element('PracticeScene').textContent = state.scene.about;
    element('PracticePoints').replaceChildren(...state.scene.points.map((point) => {
      const item = document.createElement('li');
      item.textContent = point;
      return item;
    }));
    cells.clear();
    tasks.replaceChildren(...state.tasks.map(taskItem));
    sheet.hidden = false;
    showState(state);
  }

  // What changed on the sheet: the cells' texts (a reveal fills them), each
  // task's result, the score and the code.
  function showState(state) {
    reveal.hidden = !state.canReveal;
    element('PracticeCheck').disabled = !state.canCheck;
    for (const task of state.tasks) {
      const fields = cells.get(task.id);
      task.cells.forEach((cell, index) => {
        if (fields[index].value !== cell.text) fields[index].value = cell.text;
      });
      const item = fields[0].closest('li');
      const said = item.querySelector('.result');
      said.textContent = task.result?.line ?? '';
      item.dataset.result = !task.result ? '' : task.result.correct ? 'right' : task.result.answered ? 'wrong' : 'none';
      for (const field of fields) {
        if (task.result?.answered && !task.result.correct) field.setAttribute('aria-invalid', 'true');
        else field.removeAttribute('aria-invalid');
      }
    }
    result.hidden = !state.score;
    if (state.score) {
      element('PracticeScore').textContent = state.score.line;
      code.value = state.score.code;
    }
  }

  // OK: a practice of the lesson's scene, or of the key's.
  element('PracticeKeyForm').addEventListener('submit', (event) => {
    event.preventDefault();
    const refused = withTexts([key.value], (typed) => text(engine._rx_practice_open(typed)));
    problem.textContent = refused;
    if (refused) return;
    element('PracticeCopyStatus').textContent = '';
    showSheet(readState());
    changed();
    view.querySelector('#PracticeTasks input').focus();
  });
  // Check, by its button or Enter in a cell.
  element('PracticeAnswers').addEventListener('submit', (event) => {
    event.preventDefault();
    engine._rx_practice_check();
    showState(readState());
  });
  reveal.addEventListener('click', () => {
    engine._rx_practice_reveal();
    showState(readState());
    changed();
  });
  element('PracticeCopy').addEventListener('click', () =>
    copyText(engine, code.value, code, element('PracticeCopyStatus')));

  button.addEventListener('click', () => {
    if (!view.open) {
      problem.textContent = '';
      view.show();
    }
    view.scrollIntoView({ block: 'nearest' });
    (sheet.hidden ? key : view.querySelector('#PracticeTasks input')).focus();
  });
  // Closed by its button, or when the page ends: everything shows again.
  view.addEventListener('close', () => {
    if (sheet.hidden) return;
    engine._rx_practice_close();
    sheet.hidden = true;
    tasks.replaceChildren();
    cells.clear();
    changed();
    if (!button.closest('main').hidden) button.focus();
  });
}
