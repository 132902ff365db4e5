// The program's WebAssembly, unpacked from the page and compiled once: every run, and the
// instance that draws the schematic, is made from the same compiled module. The script inlined
// before this one defines the factory createToeTransient; the module stands gzipped, as base64,
// in the data block #program-module.
'use strict';

const ProgramModule = (() => {
  let compiled = null;  // a promise of the compiled module, made for the first instance

  function packedBytes() {
    const text = atob(document.getElementById('program-module').textContent);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  async function compile() {
    const unpacked =
        new Blob([packedBytes()]).stream().pipeThrough(new DecompressionStream('gzip'));
    return WebAssembly.compile(await new Response(unpacked).arrayBuffer());
  }

  // A promise of a fresh instance of the program, with `options` as createToeTransient takes
  // them. It is rejected when the module cannot be unpacked, compiled or instantiated, where
  // the factory alone would wait for ever.
  async function instance(options) {
    compiled ??= compile();
    const module = await compiled;
    return new Promise((resolve, reject) => {
      createToeTransient({
        ...options,
        instantiateWasm: (imports, receive) => {
          WebAssembly.instantiate(module, imports).then((made) => receive(made, module), reject);
          return {};  // the exports come later, through `receive`
        },
      }).then(resolve, reject);
    });
  }

  return {instance};
})();
