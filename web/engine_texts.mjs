// Texts handed to the engine: each copied into the module's memory as UTF-8
// for the length of one call, then freed.
export function withTexts(engine, values, use) {
  const pointers = [];
  try {
    for (const value of values) {
      const size = engine.lengthBytesUTF8(value) + 1;
      const pointer = allocated(engine, size);
      pointers.push(pointer);
      engine.stringToUTF8(value, pointer, size);
    }
    return use(...pointers);
  } finally {
    pointers.forEach((pointer) => engine._free(pointer));
  }
}

// The engine's memory for `size` bytes; a full memory throws rather than
// let the page write over address 0.
export function allocated(engine, size) {
  const pointer = engine._malloc(size);
  if (!pointer) throw new RangeError(`The engine has no memory left for ${size} bytes.`);
  return pointer;
}
