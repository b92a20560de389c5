// What every control of the designer does. Listeners on the designer's own elements go with
// them; window and document listeners are removed by the function this answers.
import { setPriceMode, type PriceMode } from '../pricemode';
import type { Catalog } from '../catalog';
import type { SimOptions } from '../app/options';
import type { WorldPort } from '../app/ports';
import { SETTINGS } from '../app/settings';
import type { SimTime } from '../app/time';
import { setView, type ViewsApp } from '../app/views';
import { openLayouts, type LayoutsApp } from '../design/dialog';
import { closePopovers } from './keys';
import { QUALITY_OPTIONS, type TabId } from './template';

type Quality = (typeof QUALITY_OPTIONS)[number]['value'];

/** What the controls use of the designer. */
export interface BindApp extends LayoutsApp, ViewsApp {
  readonly opts: SimOptions;
  readonly catalog: Catalog;
  readonly world: WorldPort;
  readonly time: SimTime;
  readonly countyKey: string;
  chores: boolean;
  setAcres(acres: number): void;
  /** Brings the world's landscape and its select in line with the design and county. */
  syncBiome(): void;
  renderNow(): void;
  openTab(tab: TabId, toggle?: boolean): void;
  /** The Build tab's panel, repriced with the mode. */
  builderPanel?(): { repriced(): void } | undefined;
  /** The ground cover, regrown at the new quality. */
  groundCover?(): { rebuildCover(): void } | undefined;
}

function on<K extends keyof HTMLElementEventMap>(
  el: Element | null,
  type: K,
  fn: (e: HTMLElementEventMap[K]) => void,
): void {
  el?.addEventListener(type, fn as EventListener);
}

function bindLot(app: BindApp): void {
  const presetSelect = app.q<HTMLSelectElement>('.sim-preset');
  on(presetSelect, 'change', () => {
    const id = presetSelect.value;
    presetSelect.value = '';
    if (!id) return;
    if (app.doc.applyPreset(id)) app.frameAll();
  });
  const acres = app.q<HTMLSelectElement>('.sim-acres');
  on(acres, 'change', () => app.setAcres(Number(acres.value)));
  const biome = app.q<HTMLSelectElement>('.sim-biome');
  on(biome, 'change', () => {
    const land = app.deps.world.landscapes.find((l) => l.id === biome.value);
    if (!land) return;
    app.doc.mutate((s) => {
      s.biome = land.id;
      s.biomeFor = app.countyKey;
    });
    app.syncBiome();
    app.toast(land.name);
  });
}

function bindTime(app: BindApp): void {
  const range = app.q<HTMLInputElement>('.sim-time-range');
  on(range, 'input', () => app.time.setTime(Number(range.value)));
  for (const b of app.root.querySelectorAll<HTMLElement>('.sim-time-preset')) {
    on(b, 'click', () => app.time.animateTime(Number(b.dataset.hour)));
  }
  const doy = app.q<HTMLInputElement>('.sim-doy-range');
  on(doy, 'input', () => {
    app.time.fixedDoy = Number(doy.value);
    app.time.applySeason();
  });
  on(doy, 'change', () => app.doc.writeAutosave());
  on(app.q('.sim-today'), 'click', () => {
    app.time.fixedDoy = null;
    app.time.applySeason();
    app.doc.writeAutosave();
  });
}

function bindDisplay(app: BindApp): void {
  const quality = app.q<HTMLSelectElement>('.sim-quality');
  on(quality, 'change', () => {
    const opt = QUALITY_OPTIONS.find((q) => q.value === quality.value);
    if (!opt) return;
    const key: Quality = opt.value;
    app.deps.store.set(SETTINGS.quality, key);
    app.world.setQuality(key);
    app.groundCover?.()?.rebuildCover();
    const lacks =
      app.deps.world.antialias(key) &&
      app.world.renderer.getContextAttributes()?.antialias !== true;
    app.toast(`Graphics: ${opt.label}${lacks ? ' (smooth edges after a reload)' : ''}`);
    app.requestRender();
  });
  const sound = app.q<HTMLSelectElement>('.sim-sound');
  sound.value = app.deps.store.get(SETTINGS.sound) === '0' ? '0' : '1';
  on(sound, 'change', () => app.deps.store.set(SETTINGS.sound, sound.value));
  const chores = app.q<HTMLSelectElement>('.sim-chores');
  chores.value = app.chores ? '1' : '0';
  on(chores, 'change', () => {
    app.chores = chores.value !== '0';
    app.deps.store.set(SETTINGS.chores, chores.value);
    app.requestRender();
  });
}

function bindFiles(app: BindApp): void {
  on(app.q('.sim-layouts'), 'click', () => openLayouts(app));
  const banner = app.root.querySelector('.sim-banner');
  on(banner, 'click', () => {
    const post = app.opts.profileBanner;
    if (!post) return;
    app.renderNow();
    void Promise.resolve(
      post(
        app.world.renderer.domElement,
        JSON.parse(app.doc.snapshot()) as Record<string, unknown>,
      ),
    ).catch((e: unknown) => app.deps.log('[sim] profile banner failed', e));
  });
}

function bindPanels(app: BindApp): void {
  on(app.q('.sim-undo'), 'click', () => app.doc.undo());
  on(app.q('.sim-redo'), 'click', () => app.doc.redo());
  for (const b of app.root.querySelectorAll<HTMLElement>('[data-view]')) {
    on(b, 'click', () => setView(app, b.dataset.view === 'flow' ? 'flow' : '3d'));
  }
  for (const b of app.root.querySelectorAll<HTMLElement>('.sim-tab')) {
    on(b, 'click', () => {
      app.autoHidLeft = false;
      app.autoTab = null;
      app.openTab(b.dataset.tab as TabId);
    });
  }
  on(app.q('.sim-hide-math'), 'click', () => app.togglePanel('right', false));
  on(app.q('.sim-reopen-math'), 'click', () => app.togglePanel('right', true));
  const markPrice = (m: PriceMode) => {
    for (const b of app.root.querySelectorAll<HTMLElement>('.sim-price-btn')) {
      const onMode = b.dataset.mode === m;
      b.classList.toggle('is-on', onMode);
      b.setAttribute('aria-pressed', String(onMode));
    }
  };
  markPrice(app.deps.store.get(SETTINGS.priceMode) === 'direct' ? 'direct' : 'diy');
  for (const b of app.root.querySelectorAll<HTMLElement>('.sim-price-btn')) {
    on(b, 'click', () => {
      const m: PriceMode = b.dataset.mode === 'direct' ? 'direct' : 'diy';
      setPriceMode(app.catalog, m, {
        markToggle: markPrice,
        redraw: () => app.doc.renderMath(),
        toast: (t) => app.toast(t),
        repriceBuilder: () => app.builderPanel?.()?.repriced(),
      });
    });
  }
}

/** The homestead name: Enter keeps it, Escape puts the last kept name back; both leave the field. */
function bindName(app: BindApp): void {
  const field = app.q<HTMLInputElement>('.sim-name');
  let kept = field.value;
  on(field, 'change', () => {
    kept = field.value.trim();
    field.value = kept;
  });
  on(field, 'keydown', (e) => {
    if (e.key === 'Escape') {
      field.value = kept;
      field.blur();
    } else if (e.key === 'Enter') {
      kept = field.value.trim();
      field.blur();
    }
  });
}

/** Opening one popover closes the others; a click on an entry or a press outside closes them all. */
function bindPopovers(app: BindApp): () => void {
  const pops = [...app.root.querySelectorAll<HTMLDetailsElement>('details.sim-pop')];
  for (const d of pops) {
    on(d, 'toggle', () => {
      if (!d.open) return;
      for (const other of pops) if (other !== d) other.open = false;
    });
    for (const item of d.querySelectorAll('.sim-pop-item'))
      on(item, 'click', () => closePopovers(app.root));
  }
  const outside = (e: PointerEvent) => {
    const target = e.target as Node | null;
    if (!pops.some((d) => target && d.contains(target))) closePopovers(app.root);
  };
  document.addEventListener('pointerdown', outside);
  return () => document.removeEventListener('pointerdown', outside);
}

/** Attaches every control; answers the removal of the document and window listeners. */
export function bindUi(app: BindApp): () => void {
  bindLot(app);
  bindTime(app);
  bindDisplay(app);
  bindFiles(app);
  bindPanels(app);
  bindName(app);
  return bindPopovers(app);
}
