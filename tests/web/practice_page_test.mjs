// The page's Practice in Debian's Chromium, driven by playwright-core: a
// student opens it, with a key or without, types answers as a hand
// calculation gives them (four decimals, a decimal comma, the minus sign
// U+2212), with a typical mistake or none, and checks them. The right
// answers come from the web edition's command line (--practice --reveal),
// the result code is compared with the desktop program's for the same
// answers and decoded by it (--check-code). On a phone's screen, by touch,
// and on a large one, axe-core finds nothing to fault in the open view.
// Skipped where /usr/bin/chromium is missing.
// Run after `bash scripts/web build` and the desktop build (build/default).

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { desktop, requireFromWeb, site as built, siteInBrowser, skip } from './browser_support.mjs';

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rotaxis-practice-'));
const axeSource = fs.readFileSync(requireFromWeb.resolve('axe-core/axe.min.js'), 'utf8');
let site;
let browser;
let address;

before(async () => {
  if (skip) return;
  site = await siteInBrowser();
  ({ browser, address } = site);
});

after(async () => {
  await site?.stop();
  fs.rmSync(folder, { recursive: true, force: true });
});

const phone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
const large = { viewport: { width: 1920, height: 1080 } };

async function newPage(device) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  page.problems = [];
  page.touch = Boolean(device.hasTouch);
  page.on('pageerror', (error) => page.problems.push(error.message));
  await page.goto(address);
  await page.waitForSelector('body[data-ready]');
  return page;
}

// A tap where there is touch, else a click.
const press = (page, selector) => (page.touch ? page.tap(selector) : page.click(selector));

// --practice of a program (the web edition's in Node.js, or the desktop's)
// with `options`, as JSON.
function practised(program, options) {
  const command = program === 'web'
    ? [process.execPath, '--no-experimental-fetch', path.join(built, 'rotaxis.mjs')] : [desktop];
  const result = spawnSync(command[0], [...command.slice(1), '--practice', ...options, '--format', 'json'],
    { encoding: 'utf8' });
  assert.equal(result.status, 0, result.stderr);
  return JSON.parse(result.stdout);
}

// Each answer as its cells, row by row.
const cellsOf = (answer) => [answer].flat(2);

// A number as a student writes it down from a hand calculation.
const handWritten = (number) => number.toFixed(4).replace('.', ',').replace('-', '\u2212');
const asNumber = (typed) => Number(typed.replace(',', '.').replace('\u2212', '-'));

// The typical mistakes, each made in one task's answer.
const mistakes = {
  sign: ['phi', (answer) => -answer],
  radians: ['theta', (answer) => (answer * Math.PI) / 180],
  transposed: ['M', (rows) => rows[0].map((_, column) => rows.map((row) => row[column]))],
};

// The id of a task's cell on the page: the task's own for a single number.
const cellId = (task, count, index) => (count === 1 ? `answer-${task}` : `answer-${task}-${index + 1}`);
const byId = (id) => `[id="${id}"]`;

// Opens the Practice view, with the student's key, and opens the practice.
async function openPractice(page, key = '') {
  await press(page, '#PracticeAction');
  await page.fill('#PracticeKey', key);
  await press(page, '#PracticeOpen');
  await page.waitForSelector('#PracticeSheet:not([hidden])');
}

// Each case: the device, the fields typed, the student's key, the mistake
// made (or none), and the tasks left blank.
const cases = {
  'every answer right, on a phone': [phone, {}, '', null, []],
  'φ negated, with a key, on a phone': [phone, {}, 'Anna', 'sign', []],
  'θ in radians, with a numbered key, on a large screen': [large, {}, '7', 'radians', []],
  'M transposed, with a task left blank': [large, {}, 'Zoë', 'transposed', ['corner-B']],
  'an axis whose second factor fails': [phone, { EditQ1: '1' }, '', null, []],
};

for (const [name, [device, sets, key, mistake, blank]] of Object.entries(cases)) {
  test(`practice on the page: ${name}`, { skip }, async () => {
    const page = await newPage(device);
    for (const [field, value] of Object.entries(sets)) await page.fill(`#${field}`, value);
    const options = [...Object.entries(sets).flatMap(([field, value]) => ['--set', `${field}=${value}`]),
      ...(key ? ['--seed', key] : [])];
    const { answers } = practised('web', [...options, '--reveal']);
    await openPractice(page, key);
    // The tasks in the sheet's order.
    assert.deepEqual(await page.$$eval('#PracticeTasks > li', (items) =>
      items.map((item) => (item.querySelector('fieldset, input').id))), answers.map(({ id }) => `answer-${id}`));

    const given = {};
    for (const { id, answer } of answers) {
      if (blank.includes(id)) continue;
      const made = mistake && mistakes[mistake][0] === id ? mistakes[mistake][1](answer) : answer;
      const typed = id === 'fails' ? [String(made)] : cellsOf(made).map(handWritten);
      for (const [index, text] of typed.entries()) await page.fill(byId(cellId(id, typed.length, index)), text);
      // The same answers in a file: a single number as typed, a matrix as
      // four rows of four.
      const numbers = typed.map(asNumber);
      given[id] = id === 'fails' ? made : typed.length === 1 ? typed[0]
        : typed.length === 16 ? [0, 4, 8, 12].map((row) => numbers.slice(row, row + 4)) : numbers;
    }
    await press(page, '#PracticeCheck');
    const shown = await page.$$eval('#PracticeTasks > li', (items) => items.map((item) => ({
      result: item.dataset.result,
      line: item.querySelector('.result').textContent,
    })));
    const wrongTask = mistake ? mistakes[mistake][0] : null;
    answers.forEach(({ id }, k) => {
      const expected = blank.includes(id) ? 'none' : id === wrongTask ? 'wrong' : 'right';
      assert.equal(shown[k].result, expected, `${id}: ${shown[k].line}`);
      if (id === wrongTask) assert.match(shown[k].line, new RegExp(`^Wrong \\(${mistake}\\): `));
    });
    const code = await page.inputValue('#PracticeCode');
    const score = answers.length - blank.length - (mistake ? 1 : 0);
    assert.equal(await page.textContent('#PracticeScore'),
      `Score: ${score} of ${answers.length}. Code for your teacher: ${code}`);

    // The desktop program gives the same code for the same answers, and
    // its teacher's decoding says the same tasks were right.
    const file = path.join(folder, 'answers.json');
    fs.writeFileSync(file, JSON.stringify(given));
    const checked = practised('desktop', [...options, '--answers', file]);
    assert.equal(checked.code, code);
    assert.equal(checked.score, score);
    const decoded = practised('desktop', [...options, '--check-code', code]);
    assert.deepEqual(decoded.results.map((result) => result.correct), shown.map(({ result }) => result === 'right'));
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
}

test('the Matrices view, the decomposition and strict input while practising, and all back after', { skip }, async () => {
  const page = await newPage(large);
  await page.click('#ShowMatricesAction');
  const report = () => page.textContent('#MatricesText');
  const before = await report();
  const strict = () => page.$eval('#StrictInputAction', (box) => ({ checked: box.checked, disabled: box.disabled }));
  assert.deepEqual(await strict(), { checked: false, disabled: false });
  // The Presentation's legend after D: the decomposition's own, unless it
  // is kept back. Esc leaves the decomposition, then the view.
  const legend = () => page.evaluate(() => window.presentationView.drawing().legend);
  const legendAfterD = async () => {
    await page.click('#PresentationButton');
    await page.keyboard.press('d');
    const shown = await legend();
    await page.keyboard.press('Escape');
    if (await page.isVisible('#Presentation')) await page.keyboard.press('Escape');
    return shown;
  };
  await page.click('#PresentationButton');
  const plainLegend = await legend();
  await page.keyboard.press('Escape');

  await openPractice(page);
  const hidden = await report();
  assert.notEqual(hidden, before);
  const { answers } = practised('web', ['--reveal']);
  const phi = answers.find(({ id }) => id === 'phi').answer;
  assert.ok(!hidden.includes(phi.toFixed(6)), 'the Matrices view shows φ');
  assert.ok(!hidden.includes('M ='), 'the Matrices view shows M');
  assert.deepEqual(await strict(), { checked: true, disabled: true });
  assert.equal(await legendAfterD(), plainLegend);

  // Revealed, nothing is kept back any more.
  await page.click('#PracticeReveal');
  assert.equal(await report(), before);
  const revealed = await page.inputValue('#answer-phi');
  assert.ok(Math.abs(Number(revealed) - phi) < 1e-6, revealed);
  // The cells hold the answers now: a Check would score itself.
  assert.equal(await page.isDisabled('#PracticeCheck'), true);

  await page.click('#ClosePractice');
  assert.equal(await page.isVisible('#PracticeWindow'), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'PracticeAction');
  assert.equal(await report(), before);
  assert.deepEqual(await strict(), { checked: false, disabled: false });
  assert.notEqual(await legendAfterD(), plainLegend);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test('a lesson that keeps its answers offers no Reveal; the Matrices view stays kept back', { skip }, async () => {
  const page = await newPage(large);
  const lesson = { format: 2, practice: { tasks: ['phi', 'theta'], reveal: false } };
  await page.setInputFiles('#LessonFile',
    { name: 'homework.rotaxis', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(lesson)) });
  await page.click('#ShowMatricesAction');
  const before = await page.textContent('#MatricesText');
  await openPractice(page);
  assert.deepEqual(await page.$$eval('#PracticeTasks input', (fields) => fields.map((field) => field.id)),
    ['answer-phi', 'answer-theta']);
  assert.equal(await page.isVisible('#PracticeReveal'), false);
  const hidden = await page.textContent('#MatricesText');
  assert.notEqual(hidden, before);
  // A reveal asked of the page all the same is refused by the engine.
  await page.evaluate(() => document.getElementById('PracticeReveal').click());
  assert.equal(await page.inputValue('#answer-phi'), '');
  assert.equal(await page.textContent('#MatricesText'), hidden);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

// The open view's fields and buttons, their size and the page's width, and
// axe-core's violations in the view, before and after a Check.
async function touchAndAccessibility(page) {
  await page.addScriptTag({ content: axeSource });
  const violations = () => page.evaluate(async () =>
    (await window.axe.run('#PracticeWindow')).violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`));
  assert.deepEqual(await violations(), []);
  await page.fill('#answer-phi', '\u221264,65');
  await press(page, '#PracticeCheck');
  assert.deepEqual(await violations(), []);
  const small = await page.$$eval('#PracticeWindow button, #PracticeWindow input', (controls) =>
    controls.filter((control) => control.offsetParent !== null).map((control) => {
      const { width, height } = control.getBoundingClientRect();
      return { id: control.id, width, height };
    }).filter(({ width, height }) => width < 44 || height < 44));
  assert.deepEqual(small, []);
  const widest = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(widest <= page.viewportSize().width, `the page is ${widest} pixels wide`);
}

test('on a phone, by touch: fields big enough to tap, a minus sign typeable, no wider than the screen, nothing for axe to fault', { skip }, async () => {
  const page = await newPage(phone);
  await openPractice(page);
  // A signed answer takes the whole keyboard, which has the minus sign.
  assert.equal(await page.getAttribute('#answer-phi', 'inputmode'), 'text');
  assert.equal(await page.getAttribute(byId('answer-M-16'), 'inputmode'), 'text');
  await touchAndAccessibility(page);
  await page.context().close();
});

test('the number of a failing factor takes a numeric keypad', { skip }, async () => {
  const page = await newPage(phone);
  await page.fill('#EditQ1', '1');
  await openPractice(page);
  assert.equal(await page.getAttribute('#answer-fails', 'inputmode'), 'numeric');
  await page.context().close();
});

test('on a large screen: nothing for axe to fault', { skip }, async () => {
  const page = await newPage(large);
  await openPractice(page, 'Anna');
  await touchAndAccessibility(page);
  await page.context().close();
});
