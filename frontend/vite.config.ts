import { defineConfig } from "vitest/config";

// Preact's JSX through esbuild alone: no Babel step, no plugin.
export default defineConfig({
  esbuild: { jsx: "automatic", jsxImportSource: "preact" },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    // The desktop window is WebKitGTK 2.40 (Safari 16.4 era).
    target: ["es2020", "safari16", "chrome107"],
    // The service's policy allows no inline script: every module is a file.
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
  },
  test: {
    include: ["tests/unit/**/*.test.ts"],
    environment: "node",
  },
});
