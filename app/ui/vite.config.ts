import { defineConfig } from 'vitest/config';
import { resolve } from 'node:path';

// The guide's voice comes from the page's own host; in the browser preview Vite passes it on to
// the loopback stand-in of the service (tools/mock-service), at TARNWICK_API or its usual port.
const speech = { '/api/tts': process.env.TARNWICK_API ?? 'http://127.0.0.1:8765' };

// Three entry pages: the wide layout, the touch layout and the designer alone.
export default defineConfig({
  base: '/',
  server: { proxy: speech },
  preview: { proxy: speech },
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
