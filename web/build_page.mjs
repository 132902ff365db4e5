// Builds the page as one file that works straight from disk: the HTML template with the style
// sheets and scripts written into it, first the check of what the browser can do, the terminal
// widget from node_modules, then the program (its script, and its WebAssembly compressed), then
// the page's own scripts, each using those before it; and at its foot the program's --version
// (the build's version.txt) with the licence, the parts of others, the changes, the user's guide
// and how to report a fault, which every release file carries. The program's script carries the
// notices of the compiler's runtime inside it: Emscripten's holder as Debian's copyright file of
// the compiler gives it, and musl's notice from the compiler's own tree. Beside the page, the
// sentences that give its size in the README (readme_figures.mjs), which the build itself never
// writes there.
//   node web/build_page.mjs PROGRAM.js PROGRAM.wasm VERSION.txt EMSCRIPTEN_COPYRIGHT
//     MUSL_COPYRIGHT OUTPUT.html
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {constants, gzipSync} from 'node:zlib';

import {FIGURES_FILE_NAME, sentencesFor} from './readme_figures.mjs';

const [programScript, programModule, versionFile, emscriptenCopyright, muslCopyright, output] =
    process.argv.slice(2);
if (!programScript || !programModule || !versionFile || !emscriptenCopyright || !muslCopyright ||
    !output) {
  console.error(
      'usage: node web/build_page.mjs PROGRAM.js PROGRAM.wasm VERSION.txt EMSCRIPTEN_COPYRIGHT ' +
      'MUSL_COPYRIGHT OUTPUT.html');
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

// The compiled program holds Emscripten's runtime and musl's C library, both under the MIT
// licence, whose notice goes with every copy: Emscripten's holder from the "Files: *" stanza
// of Debian's machine-readable copyright file, with the licence's text as LICENSE has it (the
// MIT text, another holder), and musl's own notice, the part of its COPYRIGHT between the rules.
function runtimeNotice() {
  const debian = read(emscriptenCopyright);
  const stanza = /^Files:\n \*\nCopyright:\n((?: .*\n)+)/m.exec(debian);
  const musl = /^-{20,}\n([^]*?)\n-{20,}$/m.exec(read(muslCopyright));
  if (!stanza || !musl) {
    console.error('build_page: no holder in ' + (stanza ? muslCopyright : emscriptenCopyright));
    process.exit(1);
  }
  const holders = stanza[1].trim().split('\n').map((line) => line.trim().replace(/\s+/, ' '));
  const mit = read(join(sourceDir, 'LICENSE'));
  const permission = mit.slice(mit.indexOf('Permission is hereby granted')).trim();
  return `/*! The program below, compiled by Emscripten, contains its runtime and libraries.

Emscripten (the MIT licence, or the University of Illinois/NCSA Open Source License):
${holders.map((holder) => `Copyright (c) ${holder}`).join('\n')}

${permission}

musl:
${musl[1].trim()}

libc++, libc++abi and compiler-rt: the Apache License 2.0 with the LLVM Exception.
*/
`;
}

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
  scriptElement(programScript, runtimeNotice()),
  packedModuleElement(programModule),
  ...PAGE_SCRIPTS.map((name) => scriptElement(join(webDir, name))),
];

// Text as HTML shows it: the markup's own characters escaped.
function escaped(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// The lines of --version, one a line of the paragraph.
const version = escaped(read(versionFile).trim()).split('\n').join('<br>\n');
// The user's guide is the release's README, not the developers' at the top of the sources.
const releaseTexts = [
  {name: 'README', path: 'packaging/README.md'},
  {name: 'LICENSE', path: 'LICENSE'},
  {name: 'THIRD-PARTY', path: 'THIRD-PARTY'},
  {name: 'NEWS.md', path: 'NEWS.md'},
  {name: 'SUPPORT.md', path: 'SUPPORT.md'},
].map(({name, path}) => `<h3>${name}</h3>\n<pre>${escaped(read(join(sourceDir, path)))}</pre>`);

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
