// Lint rules for the interface: the recommended JavaScript set plus typescript-eslint's
// recommended rules that use type information (floating promises, unsafe any, misused awaits).
import js from '@eslint/js';
import tseslint from 'typescript-eslint';

// Size bounds, blank lines and comments not counted: a function does one step, a file holds one
// concern.
const FUNCTION_LINES = 150;
const FILE_LINES = 800;
const sized = { skipBlankLines: true, skipComments: true };

export default tseslint.config(
  { ignores: ['dist/', 'public/', 'node_modules/', 'eslint.config.js', '.dependency-cruiser.cjs'] },
  js.configs.recommended,
  tseslint.configs.recommendedTypeChecked,
  {
    languageOptions: {
      parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname },
    },
    rules: {
      // Pack rows and props are JSON or text-like values that views turn into text with String();
      // an object among them is a data fault shown as text, not hidden.
      '@typescript-eslint/no-base-to-string': 'off',
      // A leading underscore marks a name kept on purpose (a skipped tuple slot), as tsc treats it.
      '@typescript-eslint/no-unused-vars': [
        'error',
        { argsIgnorePattern: '^_', varsIgnorePattern: '^_', destructuredArrayIgnorePattern: '^_' },
      ],
    },
  },
  {
    files: ['src/**/*.ts'],
    rules: {
      'max-lines-per-function': ['error', { ...sized, max: FUNCTION_LINES }],
      'max-lines': ['error', { ...sized, max: FILE_LINES }],
    },
  },
  {
    files: ['**/*.test.ts', 'tests/**/*.ts'],
    rules: {
      // Fakes stand in for asynchronous interfaces and answer at once, without awaiting anything.
      '@typescript-eslint/require-await': 'off',
      // expect(fake.method) hands a mock over unbound on purpose; mocks have no `this`.
      '@typescript-eslint/unbound-method': 'off',
      // Fake shells reject with the error text, a plain string, as the real shells do.
      '@typescript-eslint/only-throw-error': 'off',
      '@typescript-eslint/prefer-promise-reject-errors': 'off',
      // A describe block is a group of cases: it is as long as its cases, each short.
      'max-lines-per-function': 'off',
      'max-lines': 'off',
    },
  },
);
