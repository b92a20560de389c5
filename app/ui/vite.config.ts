import { defineConfig } from 'vitest/config';
import { resolve } from 'node:path';

// Three entry pages: the wide layout, the touch layout and the designer alone.
export default defineConfig({
  base: '/',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    chunkSizeWarningLimit: 4096,
    rollupOptions: {
      input: {
        index: resolve(import.meta.dirname, 'index.html'),
        mobile: resolve(import.meta.dirname, 'mobile.html'),
        sim: resolve(import.meta.dirname, 'sim.html'),
      },
    },
  },
  test: {
    include: ['src/**/*.test.ts', 'tests/**/*.test.ts'],
    environment: 'node',
    // Tests that mount the whole designer parse its panels in jsdom: seconds on a loaded machine.
    testTimeout: 20_000,
  },
});
