// The page's documents: lessons opened from a file, a dropped file or a
// link and saved as a download, a link to the lesson, the Matrices view, and
// the picture and the turn saved as PNG and GIF. The engine (document_api.cpp)
// reads and writes lessons, says why it refuses one and makes every text;
// this module moves bytes between it, the browser and the page's fields.
import { allocated, withTexts as withTextsOf } from './engine_texts.mjs';
import { saveAnimation } from './animation_export.mjs';
import { copyText } from './clipboard.mjs';
import { addMatricesView } from './matrices_view.mjs';
import { ActionPlace, actionForKey, describeButton, readActions } from './actions.mjs';
import { showWindowTexts } from './window_texts.mjs';

const linkMarker = '#lesson=';
// How a link carries its lesson, after the marker.
const plainPrefix = 'json:';
const compressedPrefix = 'deflate:';
// How long a download's object URL lives: long enough for a slow browser to
// begin saving it.
const downloadLifetime = 60_000;

// `fieldsReplaced` shows what a lesson changed: the fields and the picture;
// `choicesChanged` shows the Matrices view's new check angle or axis method
// where the page draws them. Returns `update`, the Matrices view's update,
// which the page calls when a fault or exploring may change it, and `end`,
// which ends the documents.
export async function addDocuments(engine, { fieldsReplaced, choicesChanged }) {
  const text = (pointer) => engine.UTF8ToString(pointer);
  const withTexts = (values, use) => withTextsOf(engine, values, use);
  const largest = engine._rx_doc_largest_lesson();
  const speed = document.getElementById('TrackBar1');

  function refuse(message) {
    document.getElementById('error_text').textContent = message;
    document.getElementById('error').showModal();
  }

  // The engine's lesson keeps the speed, as the track bar moves.
  const sendSpeed = () => engine._rx_doc_set_speed(Number(speed.value));
  speed.addEventListener('input', sendSpeed);
  speed.addEventListener('change', sendSpeed);

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), downloadLifetime);
  }

  // Opens at most one byte more than a lesson may have, as the desktop
  // reads a file: the engine refuses a larger one by its size.
  function openLesson(bytes, fileName) {
    const pointer = allocated(engine, Math.max(bytes.length, 1));
    engine.HEAPU8.set(bytes, pointer);
    let outcome;
    try {
      outcome = withTexts([fileName], (name) => engine._rx_doc_open_lesson(pointer, bytes.length, name));
    } finally {
      engine._free(pointer);
    }
    const message = text(engine._rx_doc_message());
    if (outcome !== 1) {
      showChoices();
      fieldsReplaced();
    }
    if (message) refuse(message);
  }

  // The lesson's choices as the session holds them after a lesson or an undo.
  function showChoices() {
    speed.value = String(engine._rx_doc_speed());
    matrices.showLessonChoices();
  }

  async function openFile(file) {
    let bytes;
    try {
      bytes = new Uint8Array(await file.slice(0, largest + 1).arrayBuffer());
    } catch {
      refuse(withTexts([file.name], (name) => text(engine._rx_doc_unreadable_file(name))));
      return;
    }
    openLesson(bytes, file.name);
  }

  async function lessonOfLink(payload) {
    if (payload.startsWith(plainPrefix)) {
      let json;
      try {
        json = decodeURIComponent(payload.slice(plainPrefix.length));
      } catch {
        return { problem: 'notEncoded' };
      }
      return { bytes: new TextEncoder().encode(json).subarray(0, largest + 1) };
    }
    if (payload.startsWith(compressedPrefix)) {
      if (typeof DecompressionStream === 'undefined') return { problem: 'noDecompression' };
      try {
        return { bytes: await inflated(bytesOfBase64url(payload.slice(compressedPrefix.length)), largest + 1) };
      } catch {
        return { problem: 'notCompressed' };
      }
    }
    return { problem: 'unknownMarker' };
  }

  // A failure the engine has no words for shows the browser's own.
  async function openLink() {
    if (!location.hash.startsWith(linkMarker)) return;
    try {
      const { bytes, problem } = await lessonOfLink(location.hash.slice(linkMarker.length));
      if (problem) refuse(withTexts([problem], (found) => text(engine._rx_doc_link_refusal(found))));
      else openLesson(bytes, '');
    } catch (error) {
      refuse(String(error.message ?? error));
    }
  }

  // The link is the page's own address, its query kept, with the lesson in
  // the hash; null where this browser cannot compress a long lesson.
  async function linkToLesson() {
    const json = text(engine._rx_doc_lesson_json());
    const encoded = encodeURIComponent(json);
    let payload;
    if (encoded.length <= engine._rx_doc_link_plain_limit()) {
      payload = plainPrefix + encoded;
    } else if (typeof CompressionStream !== 'undefined') {
      payload = compressedPrefix + base64url(await deflated(new TextEncoder().encode(json)));
    } else {
      return null;
    }
    const link = new URL(location.href);
    link.hash = linkMarker + payload;
    return link.href;
  }

  const bar = document.createElement('nav');
  bar.id = 'Documents';
  bar.dataset.label = 'documentsName';
  const picker = document.createElement('input');
  picker.type = 'file';
  picker.id = 'LessonFile';
  picker.accept = '.rotaxis,.json,application/json';
  picker.hidden = true;
  picker.addEventListener('change', async () => {
    if (picker.files.length) await openFile(picker.files[0]);
    picker.value = '';
  });
  const shownLink = document.createElement('input');
  shownLink.type = 'text';
  shownLink.id = 'LessonLink';
  shownLink.readOnly = true;
  shownLink.hidden = true;
  shownLink.dataset.label = 'lessonLinkName';
  const status = document.createElement('span');
  status.id = 'DocumentsStatus';
  status.setAttribute('role', 'status');

  const about = document.createElement('dialog');
  about.id = 'AboutLessonBox';
  about.dataset.label = 'aboutLessonTitle';
  // The description stands as text to edit, never as markup.
  about.innerHTML = '<p></p><form method="dialog"><textarea id="LessonDescription" rows="6" cols="50"'
    + ' data-label="descriptionName" data-description="descriptionDescription"></textarea>'
    + '<p><button value="ok" data-text="ok"></button> <button value="cancel" data-text="cancel"></button>'
    + '</p></form>';
  document.body.append(about);
  showWindowTexts(engine, about);
  const description = about.querySelector('textarea');
  about.addEventListener('close', () => {
    if (about.returnValue !== 'ok' || description.value === text(engine._rx_doc_description())) return;
    withTexts([description.value], (value) => engine._rx_doc_set_description(value));
    choicesChanged();
  });

  // "Save worksheet…": the engine's choices of paper and key, one button each.
  const worksheets = document.createElement('dialog');
  worksheets.id = 'WorksheetBox';
  worksheets.setAttribute('aria-label', text(engine._rx_doc_worksheet_title()));
  const worksheetChoices = document.createElement('form');
  worksheetChoices.method = 'dialog';
  for (let i = 0; i < engine._rx_doc_worksheet_choice_count(); ++i) {
    const choice = document.createElement('button');
    choice.id = `WorksheetChoice${i}`;
    choice.textContent = text(engine._rx_doc_worksheet_choice(i));
    choice.addEventListener('click', () => {
      const pointer = engine._rx_doc_worksheet(i);
      if (pointer === 0) {
        refuse(text(engine._rx_doc_message()));
        return;
      }
      const pdf = engine.HEAPU8.slice(pointer, pointer + engine._rx_doc_worksheet_size());
      download(new Blob([pdf], { type: 'application/pdf' }), text(engine._rx_doc_worksheet_file_name(i)));
    });
    worksheetChoices.append(choice, ' ');
  }
  const cancelWorksheet = document.createElement('button');
  cancelWorksheet.value = 'cancel';
  cancelWorksheet.dataset.text = 'cancel';
  worksheetChoices.append(cancelWorksheet);
  worksheets.append(worksheetChoices);
  document.body.append(worksheets);
  showWindowTexts(engine, worksheets);

  // The page's own documents, named and keyed by the session's table; the
  // link is the page's alone.
  const actions = [
    ['OpenLessonAction', () => picker.click()],
    ['SaveLessonAction', () => {
      download(new Blob([text(engine._rx_doc_lesson_json())], { type: 'application/json' }), 'lesson.rotaxis');
    }],
    ['CopyLinkAction', async () => {
      const link = await linkToLesson();
      if (link === null) {
        refuse(text(engine._rx_doc_link_not_made()));
        return;
      }
      history.replaceState(null, '', link);
      shownLink.hidden = false;
      await copyText(engine, link, shownLink, status);
    }],
    ['AboutLessonAction', () => {
      description.value = text(engine._rx_doc_description());
      // Without a description, the box says there is none; with one, the
      // text to edit says it.
      about.querySelector('p').textContent = text(engine._rx_doc_about_lesson());
      about.querySelector('p').hidden = description.value !== '';
      about.returnValue = '';
      about.showModal();
    }],
    ['ShowMatricesAction', () => matrices.show()],
    ['SaveWorksheetAction', () => worksheets.showModal()],
    ['SavePictureAction', () => {
      document.getElementById('picture').toBlob((blob) => download(blob, 'rotaxis.png'), 'image/png');
    }],
    ['SaveAnimationAction', async () => {
      const { blob, problem } = await saveAnimation(engine);
      if (blob) download(blob, 'rotaxis.gif');
      if (problem) refuse(problem);
    }],
  ];
  const table = readActions(engine);
  for (const [id, act] of actions) {
    const button = document.createElement('button');
    button.type = 'button';
    button.id = id;
    const action = table.find((entry) => entry.id === id);
    if (action) {
      describeButton(button, action);
      button.removeAttribute('aria-label');
      button.textContent = action.caption;
    } else {
      button.dataset.text = 'copyLink';
    }
    button.addEventListener('click', act);
    bar.append(button);
  }
  // Until the page ends, the keys stand for the browser's own (open a file,
  // save the page).
  const ending = new AbortController();
  const { signal } = ending;
  const ids = new Set(actions.map(([id]) => id));
  document.addEventListener('keydown', (event) => {
    if (event.defaultPrevented) return;
    const action = actionForKey(table, [ActionPlace.view], event);
    if (!action || !ids.has(action.id)) return;
    event.preventDefault();
    document.getElementById(action.id).click();
  }, { signal });
  bar.append(picker, shownLink, status);
  showWindowTexts(engine, bar);
  document.body.prepend(bar);

  const matrices = addMatricesView(engine, choicesChanged);
  // The Matrices view follows every change of a field, as the desktop's does.
  document.getElementById('Control_Panel').addEventListener('input', matrices.update);

  // A lesson file dropped anywhere on the page opens as the picker's would;
  // once the page has ended, a drop neither opens it nor leaves the page.
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', async (event) => {
    event.preventDefault();
    const file = event.dataTransfer?.files[0];
    if (file && !signal.aborted) await openFile(file);
  });

  // A link pasted into the address of the open page changes only the hash.
  window.addEventListener('hashchange', openLink, { signal });
  await openLink();

  return {
    update: matrices.update,
    showChoices,
    end: () => {
      ending.abort();
      bar.remove();
    },
  };
}

// Bytes as a link carries them: base64url without padding, by btoa, which
// every browser has.
function base64url(bytes) {
  let binary = '';
  // In slices, as a call takes only so many arguments.
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}

// The bytes of base64url text, padded or not; anything else throws.
function bytesOfBase64url(encoded) {
  if (!/^[A-Za-z0-9_-]*={0,2}$/.test(encoded)) throw new SyntaxError('not base64url');
  const binary = atob(encoded.replaceAll('-', '+').replaceAll('_', '/'));
  return Uint8Array.from(binary, (character) => character.charCodeAt(0));
}

async function deflated(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// Inflates no more than `most` bytes, so that a small link cannot make the
// page hold a huge text.
async function inflated(bytes, most) {
  const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const out = new Uint8Array(most);
  let length = 0;
  while (length < most) {
    const { done, value } = await reader.read();
    if (done) return out.subarray(0, length);
    const taken = value.subarray(0, most - length);
    out.set(taken, length);
    length += taken.length;
  }
  await reader.cancel();
  return out;
}
