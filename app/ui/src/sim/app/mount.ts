// Mounting the designer: one SimApp in a host element, and a dispose function that takes it
// down once, however often it is called.
import { SimApp } from './app';
import { COMPONENTS, type ComponentEntry } from './components';
import type { SimOptions } from './options';
import type { SimDeps } from './ports';

export type Dispose = () => void;

/** Creates the designer in `host`; the first call of the answer disposes it, later calls do nothing. */
export function mountWith(
  host: HTMLElement,
  opts: SimOptions | undefined,
  deps: SimDeps,
  components: readonly ComponentEntry[] = COMPONENTS,
): { app: SimApp; dispose: Dispose } {
  const app = new SimApp(host, opts ?? {}, deps, components);
  let done = false;
  return {
    app,
    dispose: () => {
      if (done) return;
      done = true;
      app.dispose();
    },
  };
}
