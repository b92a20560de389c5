// The two views (3D lot and flow diagram), the drawer's tabs and the side panels.
import { HINT_3D, HINT_FLOW, MOVE_PLAN_TABS, type TabId } from '../ui/template';
import type { ComponentId, SimComponent } from './components';
import type { SimDeps, WorldPort } from './ports';
import { SETTINGS, type SimView } from './settings';

/** Under this root width the flow view hides an open drawer. */
export const FLOW_HIDES_DRAWER_PX = 1500;
/** Under this root width the flow view hides the math panel too. */
export const FLOW_HIDES_MATH_PX = 900;

/** What the views and panels use of the designer. */
export interface ViewsApp {
  readonly root: HTMLElement;
  readonly deps: SimDeps;
  readonly world: Pick<WorldPort, 'resize'>;
  readonly parts: ReadonlyMap<ComponentId, SimComponent>;
  view: SimView;
  tab: TabId | null;
  autoTab: TabId | null;
  autoHidLeft: boolean;
  autoHidRight: boolean;
  q<T extends HTMLElement = HTMLElement>(selector: string): T;
  togglePanel(side: 'left' | 'right', show: boolean): void;
  requestRender(): void;
}

export function syncViewButtons(app: ViewsApp): void {
  for (const b of app.root.querySelectorAll<HTMLElement>('[data-view]')) {
    const on = b.dataset.view === app.view;
    b.classList.toggle('is-on', on);
    b.setAttribute('aria-selected', String(on));
  }
  app.q('.sim-hint-text').textContent = app.view === 'flow' ? HINT_FLOW : HINT_3D;
}

export function setView(app: ViewsApp, view: SimView): void {
  app.view = view;
  app.deps.store.set(SETTINGS.view, view);
  app.root.classList.toggle('is-flow', view === 'flow');
  app.q('.sim-flow-stage').hidden = view !== 'flow';
  syncViewButtons(app);
  const width = app.root.clientWidth;
  if (view === 'flow') {
    if (width < FLOW_HIDES_DRAWER_PX && !app.root.classList.contains('hide-left')) {
      app.autoHidLeft = true;
      app.autoTab = app.tab;
      app.togglePanel('left', false);
    }
    if (width < FLOW_HIDES_MATH_PX && !app.root.classList.contains('hide-right')) {
      app.autoHidRight = true;
      app.togglePanel('right', false);
    }
    return;
  }
  if (app.autoHidLeft) {
    app.autoHidLeft = false;
    const tab = app.autoTab ?? 'systems';
    app.autoTab = null;
    setTabUi(app, MOVE_PLAN_TABS.includes(tab) && !app.parts.has('deploy') ? 'systems' : tab);
  }
  if (app.autoHidRight) {
    app.autoHidRight = false;
    app.togglePanel('right', true);
  }
  app.world.resize();
  app.requestRender();
}

/** Shows a tab: the drawer opens on its pane and its button is marked. */
export function setTabUi(app: ViewsApp, tab: TabId): void {
  app.tab = tab;
  app.root.classList.remove('hide-left');
  for (const b of app.root.querySelectorAll<HTMLElement>('.sim-tab')) {
    const on = b.dataset.tab === tab;
    b.classList.toggle('is-on', on);
    b.setAttribute('aria-selected', String(on));
  }
  const pane = tab === 'systems' || tab === 'build' ? tab : 'deploy';
  for (const p of app.root.querySelectorAll<HTMLElement>('.sim-pane'))
    p.hidden = p.dataset.pane !== pane;
  for (const part of app.parts.values()) part.tabShown?.(tab);
}
