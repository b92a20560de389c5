// The interface's import rules, checked by `make lint` (dependency-cruiser). The layers, lowest
// first: the native interface's types (src/shell.ts); the shared toolkit (src/lib/); the feature
// folders; the frames (src/frame/: routes, views, rail, palette, top bar; src/touch/: the touch
// layout's shell around the same views); the entry pages. A module
// imports only from its own layer or below, and no import path runs in a circle (type-only
// imports count: a circle of types is still two modules that cannot be read apart).
/** @type {import('dependency-cruiser').IConfiguration} */
module.exports = {
  forbidden: [
    {
      name: 'no-circular',
      comment: 'Modules that import each other, directly or through others.',
      severity: 'error',
      from: {},
      to: { circular: true },
    },
    {
      name: 'lib-imports-only-lib',
      comment: 'The toolkit stands below every feature: it uses only itself and the shell types.',
      severity: 'error',
      from: { path: '^src/lib/' },
      to: { path: '^src/', pathNot: ['^src/lib/', '^src/shell\\.ts$'] },
    },
    {
      name: 'features-below-frame',
      comment:
        'Features give the frame their views; what they share with it (view types, shortcut ' +
        'texts, theme) lives in src/lib/. A test may still mount the frame around a feature.',
      severity: 'error',
      from: {
        path: '^src/',
        pathNot: ['^src/frame/', '^src/touch/', '^src/(main|mobile)\\.ts$', '\\.test\\.ts$'],
      },
      to: { path: '^src/frame/' },
    },
    {
      name: 'entry-pages-are-tops',
      comment: 'Nothing imports an entry page.',
      severity: 'error',
      from: {},
      to: { path: '^src/(main|mobile|sim-main)\\.ts$' },
    },
  ],
  options: {
    doNotFollow: { path: 'node_modules' },
    exclude: { path: '^node_modules' },
    tsPreCompilationDeps: true,
    tsConfig: { fileName: 'tsconfig.json' },
  },
};
