// Test help for tests that mount the whole designer: a host on the page per mount, laid out as if
// on screen, and the hosts removed after each test.
import { COMPONENTS, type ComponentEntry } from './components';
import { mountWith } from './mount';
import { fakeDeps, type FakeDeps } from './testing';
import type { SimOptions } from './options';

const hosts: HTMLElement[] = [];

/**
 * Every part but the onboarding walk: a first visit would open on its title screen, which holds
 * the designer's keys. Tests of the walk mount with `COMPONENTS`.
 */
export const WITHOUT_WALK: readonly ComponentEntry[] = COMPONENTS.filter((e) => e.id !== 'walk');

/** Mounts the designer with `components` (all but the walk unless given) into a new host on the page. */
export function mountOnPage(
  deps: FakeDeps = fakeDeps(),
  opts: SimOptions = {},
  components: readonly ComponentEntry[] = WITHOUT_WALK,
) {
  const host = document.createElement('div');
  document.body.appendChild(host);
  hosts.push(host);
  const m = mountWith(host, opts, deps, components);
  // jsdom lays nothing out: the designer counts as on screen when it has a box.
  m.app.root.getClientRects = () => [new DOMRect(0, 0, 1380, 880)] as unknown as DOMRectList;
  return { ...m, host, deps };
}

/** A new host on the page, removed with the mounted ones. */
export function pageHost(): HTMLElement {
  const host = document.createElement('div');
  document.body.appendChild(host);
  hosts.push(host);
  return host;
}

/** Removes every host made since the last call, and what the tests stored. */
export function clearPage(): void {
  for (const h of hosts.splice(0)) h.remove();
  localStorage.clear();
}
