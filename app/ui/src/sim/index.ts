// The designer: `mountSimulator` puts it into a host element and answers its dispose function.
import '@fontsource/inter/latin-400.css';
import '@fontsource/inter/latin-500.css';
import '@fontsource/inter/latin-600.css';
import '@fontsource/space-grotesk/latin-500.css';
import '@fontsource/space-grotesk/latin-600.css';
import './ui/sim.css';
import { liveDeps } from './app/deps';
import { mountWith, type Dispose } from './app/mount';
import type { SimOptions } from './app/options';

export type { CountyClimate, PlaceHit, SimOptions } from './app/options';
export type { Dispose } from './app/mount';
export { gearUrl } from './shoplinks';

/** Creates the designer in `host`; the first call of the answer disposes it, later calls do nothing. */
export function mountSimulator(host: HTMLElement, opts?: SimOptions): Dispose {
  return mountWith(host, opts ?? {}, liveDeps()).dispose;
}
