// The schematic beside the form: the program's own drawing, the one that --schematic writes,
// asked of an instance of the program kept for drawing alone. It is put into the page as SVG, so
// that it takes the page's colours, light or dark, and prints black; its title and description
// are its text alternative.
'use strict';

const SchematicView = (() => {
  const NAMES = ['L', 'C', 'R1', 'R2', 'A', 'B'];
  let program = null;  // a promise of the instance, made at the first drawing
  let latest = 0;      // the last drawing asked for, which alone is shown

  // Drawing reads no key and shows nothing on a screen: the instance needs no widget.
  function instance() {
    program ??= ProgramModule.instance({toeWidget: {}});
    return program;
  }

  // Shows in `place` the drawing with `values` (the plain numbers by name), or with the names
  // alone when null.
  async function show(place, values) {
    const asked = ++latest;
    const lines = values === null ? '' : NAMES.map((name) => values[name]).join('\n');
    const svg = (await instance()).ccall('toeSchematic', 'string', ['string'], [lines]);
    if (asked !== latest) return;
    const drawing = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
    if (drawing.localName !== 'svg') throw new Error('the schematic is not an SVG picture');
    const picture = document.importNode(drawing, true);
    picture.querySelector('title').id = `${place.id}-title`;
    picture.querySelector('desc').id = `${place.id}-description`;
    picture.setAttribute('role', 'img');
    picture.setAttribute('aria-labelledby', `${place.id}-title`);
    picture.setAttribute('aria-describedby', `${place.id}-description`);
    place.replaceChildren(picture);
  }

  return {show};
})();
