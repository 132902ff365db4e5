// The rules the page's scripts and their tests are held to: ESLint's recommended set, with
// each file's own kind of globals.
import js from '@eslint/js';
import globals from 'globals';

// The names the page's own scripts define, one each, for the scripts inlined after them.
const PAGE_SCRIPT_NAMES = {
  BrowserCheck: 'readonly',
  ReportText: 'readonly',
  TerminalWidget: 'readonly',
  ProgramModule: 'readonly',
  ProgramRun: 'readonly',
  ValueReading: 'readonly',
  InputsForm: 'readonly',
  CheckPanel: 'readonly',
  SchematicView: 'readonly',
};

export default [
  {ignores: ['build*/**', 'dist/**', 'node_modules/**']},
  js.configs.recommended,
  {
    // Control characters are matched on purpose: a text field cannot type them, so they are
    // taken out of what it is given.
    rules: {'no-control-regex': 'off'},
  },
  {
    // The page's scripts: classic scripts inlined one after another into one page, each
    // defining one name that the later ones use.
    files: ['web/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        createToeTransient: 'readonly',
        Terminal: 'readonly',
        FitAddon: 'readonly',
        ...PAGE_SCRIPT_NAMES,
      },
    },
    rules: {
      // Each script's one name is defined for the scripts after it, not used in itself.
      'no-redeclare': ['error', {builtinGlobals: false}],
      'no-unused-vars':
          ['error', {varsIgnorePattern: `^(${Object.keys(PAGE_SCRIPT_NAMES).join('|')})$`}],
    },
  },
  {
    // The build step, the tests and the benchmark run in node as modules.
    files: ['**/*.mjs'],
    languageOptions: {sourceType: 'module', globals: {...globals.node}},
  },
  {
    // The tests hand functions to the page, to run there.
    files: ['tests/web/*.mjs', 'bench/*.mjs'],
    languageOptions: {globals: {...globals.node, ...globals.browser}},
  },
];
