// Texts handed to the engine: each copied into the module's memory as UTF-8
// for the length of one call, then freed.
export function withTexts(engine, values, use) {
  const pointers = values.map((value) => {
    const size = engine.lengthBytesUTF8(value) + 1;
    const pointer = engine._malloc(size);
    engine.stringToUTF8(value, pointer, size);
    return pointer;
  });
  try {
    return use(...pointers);
  } finally {
    pointers.forEach((pointer) => engine._free(pointer));
  }
}
