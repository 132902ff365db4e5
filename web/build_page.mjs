// Builds the page as one file that works straight from disk: the HTML template with the style
// sheets and scripts written into it, first the check of what the browser can do, the terminal
// widget from node_modules, then the program (its script, and its WebAssembly compressed), then
// the page's own scripts, each using those before it; and at its foot the program's --version
// (the build's version.txt) with the licence, the parts of others and the changes that every
// release file carries. Beside the page, the sentences that give its size in the README
// (readme_figures.mjs), which the build itself never writes there.
//   node web/build_page.mjs PROGRAM.js PROGRAM.wasm VERSION.txt OUTPUT.html
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {constants, gzipSync} from 'node:zlib';

import {FIGURES_FILE_NAME, sentencesFor} from './readme_figures.mjs';

const [programScript, programModule, versionFile, output] = process.argv.slice(2);
if (!programScript || !programModule || !versionFile || !output) {
  console.error('usage: node web/build_page.mjs PROGRAM.js PROGRAM.wasm VERSION.txt OUTPUT.html');
  process.exit(2);
}

const webDir = dirname(fileURLToPath(import.meta.url));
const sourceDir = join(webDir, '..');
const PAGE_SCRIPTS = [
  'report_text.js',
  'terminal_widget.js',
  'program_module.js',
  'program_run.js',
  'value_reading.js',
  'inputs_form.js',
  'check_panel.js',
  'schematic_view.js',
  'page.js',
];
// Packages are found as Node finds them from here: in the node_modules of the repository.
const require = createRequire(import.meta.url);

function packageFile(name) {
  try {
    return require.resolve(name);
  } catch {
    console.error(`build_page: ${name} is missing; run "npm ci" in the repository first`);
    process.exit(1);
  }
}

function read(path) { return readFileSync(path, 'utf8'); }

// The widget's licence asks for its notice in every copy.
function notice(packageName, licenceFile) {
  return `/*! ${packageName}\n${read(packageFile(licenceFile)).trim()}\n*/\n`;
}

// A script or style inside the page ends at the first "</script" or "</style"; inside a
// script "<\/" means the same as "</" wherever that can stand (strings, regular expressions,
// comments). An HTML comment opener could change how the rest is parsed, so none may stand.
function inlineable(text, tag, from) {
  if (text.includes('<!--')) {
    console.error(`build_page: ${from} holds "<!--", which cannot be inlined safely`);
    process.exit(1);
  }
  return text.replace(new RegExp(`</(${tag})`, 'gi'), '<\\/$1');
}

// Source-map comments would send the browser's tools looking for files that are not there.
function withoutSourceMap(script) { return script.replace(/^\/\/# sourceMappingURL=.*$/gm, ''); }

const styles = [
  packageFile('@xterm/xterm/css/xterm.css'),
  join(webDir, 'page.css'),
].map((path) => `<style>\n${inlineable(read(path), 'style', path)}\n</style>`);

function scriptElement(path, before = '') {
  const script = inlineable(withoutSourceMap(read(path)), 'script', path);
  return `<script>\n${before}${script}\n</script>`;
}

// The WebAssembly shrinks to a third under gzip, which the browser's DecompressionStream undoes;
// base64, the text a page can hold, costs a third more again. It stands in a data block, which
// the browser keeps as text and never runs. Gzip rather than raw deflate: more browsers decode
// it, and its checksum tells a damaged file from a program. Its header holds no time and no
// name, so the same module gives the same bytes.
function packedModuleElement(path) {
  const packed = gzipSync(readFileSync(path), {level: constants.Z_BEST_COMPRESSION});
  return `<script type="application/gzip" id="program-module">\n${
      packed.toString('base64')}\n</script>`;
}

// The check comes first, so that it runs even where a later script does not.
const scripts = [
  scriptElement(join(webDir, 'browser_check.js')),
  scriptElement(
      packageFile('@xterm/xterm/lib/xterm.js'), notice('@xterm/xterm', '@xterm/xterm/LICENSE')),
  scriptElement(
      packageFile('@xterm/addon-fit/lib/addon-fit.js'),
      notice('@xterm/addon-fit', '@xterm/addon-fit/LICENSE')),
  scriptElement(programScript),
  packedModuleElement(programModule),
  ...PAGE_SCRIPTS.map((name) => scriptElement(join(webDir, name))),
];

// Text as HTML shows it: the markup's own characters escaped.
function escaped(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// The lines of --version, one a line of the paragraph.
const version = escaped(read(versionFile).trim()).split('\n').join('<br>\n');
const releaseTexts = ['LICENSE', 'THIRD-PARTY', 'NEWS.md'].map((name) => {
  const text = read(join(sourceDir, name));
  return `<h3>${name}</h3>\n<pre>${escaped(text)}</pre>`;
});

const template = read(join(webDir, 'index.html'));
for (const marker
         of ['<!-- styles -->', '<!-- scripts -->', '<!-- version -->', '<!-- release texts -->']) {
  if (!template.includes(marker)) {
    console.error(`build_page: the template has no ${marker}`);
    process.exit(1);
  }
}
// Functions as replacements, so that no "$" in the inlined text is taken as a pattern.
const page = template.replace('<!-- styles -->', () => styles.join('\n'))
                 .replace('<!-- scripts -->', () => scripts.join('\n'))
                 .replaceAll('<!-- version -->', () => version)
                 .replace('<!-- release texts -->', () => releaseTexts.join('\n'));
writeFileSync(output, page);

writeFileSync(
    join(dirname(output), FIGURES_FILE_NAME),
    `${sentencesFor(Buffer.byteLength(page)).join('\n')}\n`);
