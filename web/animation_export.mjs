// The turn saved as a GIF: the engine plays it and finds its palette and
// frames as the desktop's Save animation does (document_api.cpp); omggif,
// an npm package bundled into the page, writes them into the file.
import { GifWriter } from 'omggif';

// The GIF of the engine's fields and speed as a Blob, or none, and the
// engine's message of a refusal or a fault.
export async function saveAnimation(engine) {
  const outcome = engine._rx_doc_record_animation();
  const problem = engine.UTF8ToString(engine._rx_doc_message());
  if (outcome === 1) return { problem };
  const colourPointer = engine._rx_doc_colours() / 4;
  const palette = Array.from(engine.HEAPU32.subarray(colourPointer, colourPointer + engine._rx_doc_colour_count()));
  const frames = [];
  for (let i = 0; i < engine._rx_doc_frame_count(); ++i) {
    const width = engine._rx_doc_frame_width(i);
    const height = engine._rx_doc_frame_height(i);
    const pointer = engine._rx_doc_frame_indices(i);
    frames.push({
      x: engine._rx_doc_frame_x(i), y: engine._rx_doc_frame_y(i), width, height,
      indices: engine.HEAPU8.slice(pointer, pointer + width * height),
      options: {
        delay: engine._rx_doc_frame_hundredths(i),
        disposal: 1, // left in place: the next frame draws only what changed
        transparent: engine._rx_doc_frame_transparent(i) ? engine._rx_doc_transparent_index() : null,
      },
    });
  }
  // omggif writes into a buffer of a size given beforehand: the header and
  // colour table, and per frame at most 12 bits a pixel plus its blocks.
  const size = 1024 + 3 * palette.length + frames.reduce((sum, frame) => sum + 2 * frame.indices.length + 64, 0);
  const bytes = new Uint8Array(size);
  const writer = new GifWriter(bytes, engine._rx_doc_picture_size(), engine._rx_doc_picture_size(), { palette, loop: 0 });
  for (const frame of frames) writer.addFrame(frame.x, frame.y, frame.width, frame.height, frame.indices, frame.options);
  return { blob: new Blob([bytes.subarray(0, writer.end())], { type: 'image/gif' }), problem };
}
