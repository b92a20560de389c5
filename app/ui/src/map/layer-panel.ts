// The US map's layer panel: a "Map layers" button opening switches for the layers this build ships,
// each with its loading state, and the credit line of the layers that loaded.
import { el, iconElement } from '../lib';
import { holdFocus, type FocusHold } from '../lib/focus';
import {
  PARKS_FILE,
  ROADS_FILE,
  layerCredits,
  loadLayerPrefs,
  satelliteFile,
  saveLayerPrefs,
  type LayerLoaders,
  type LayerPrefs,
  type ParkClass,
  type SatelliteRes,
} from './layers';
import type { MapLayers } from './canvas';

/** Above this many device pixels per frame unit the sharper image is worth its weight. */
const SHARP_SATELLITE_PX = 2.4;

/** What the panel steers: the map canvas's layer slots and its current scale. */
export interface LayerTarget {
  setLayers(patch: Partial<MapLayers>): void;
  readonly unitPx: number;
}

type LayerKey = keyof LayerPrefs;
type Status = '' | 'Loading…' | 'Unavailable';

interface SwitchSpec {
  key: LayerKey;
  label: string;
  swatch?: ParkClass;
}

const MAIN_SWITCHES: readonly SwitchSpec[] = [
  { key: 'satellite', label: 'Satellite' },
  { key: 'roads', label: 'Roads & Interstates' },
];
const PARK_SWITCHES: readonly SwitchSpec[] = [
  { key: 'np', label: 'National parks', swatch: 'np' },
  { key: 'nf', label: 'National forests', swatch: 'nf' },
  { key: 'sp', label: 'State parks', swatch: 'sp' },
];

export interface LayerPanel {
  element: HTMLElement;
  /** Loads and sets the stored choices. */
  apply(): void;
  /** Run on every zoom: loads the sharper image when the map has outgrown the current one. */
  onZoom(): void;
  destroy: () => void;
}

export interface LayerPanelOptions {
  target: LayerTarget;
  loaders: LayerLoaders;
  /** The layer files this build ships. */
  files: ReadonlySet<string>;
  /** Receives the map's credit line (the credits of the layers switched on and loaded). */
  onCredits(line: string): void;
}

function offered(files: ReadonlySet<string>): Set<LayerKey> {
  const keys = new Set<LayerKey>();
  if (files.has(satelliteFile(2))) keys.add('satellite');
  if (files.has(ROADS_FILE)) keys.add('roads');
  if (files.has(PARKS_FILE)) for (const s of PARK_SWITCHES) keys.add(s.key);
  return keys;
}

/** The panel, or null when this build ships no layer at all (then there is no button either). */
export function layerPanel(options: LayerPanelOptions): LayerPanel | null {
  const keys = offered(options.files);
  return keys.size === 0 ? null : new LayerPanelView(options, keys);
}

/** The layer button and its panel: the switches, each layer's loading and the credit line. */
class LayerPanelView implements LayerPanel {
  readonly element: HTMLElement;
  private prefs = loadLayerPrefs();
  private readonly loaded = { satellite: 0 as 0 | SatelliteRes, roads: false, parks: false };
  private readonly statuses = new Map<LayerKey, HTMLElement>();
  private readonly inputs = new Map<LayerKey, HTMLInputElement>();
  private readonly creditLine = el('p', { class: 'layer-credits' });
  private readonly panel = el('div', {
    class: 'layer-panel',
    role: 'dialog',
    'aria-label': 'Map layers',
    hidden: true,
  });
  private readonly button = el(
    'button',
    {
      type: 'button',
      class: 'map-btn layer-btn',
      'aria-expanded': 'false',
      'aria-haspopup': 'dialog',
      title: 'Map layers',
    },
    iconElement('layers', 18),
    el('span', null, 'Map layers'),
  );
  private focus: FocusHold | null = null;

  constructor(
    private readonly options: LayerPanelOptions,
    private readonly keys: ReadonlySet<LayerKey>,
  ) {
    this.fillPanel();
    this.element = el('div', { class: 'layer-box' }, this.button, this.panel);
    this.button.addEventListener('click', () => this.setOpen(this.panel.hidden));
    document.addEventListener('pointerdown', this.outside, true);
  }

  /** Loads and sets the stored choices. */
  readonly apply = (): void => {
    for (const [key, input] of this.inputs) input.checked = this.prefs[key];
    this.applySatellite();
    this.applyRoads();
    this.applyParks();
    this.updateCredits();
  };

  readonly onZoom = (): void => {
    const have = this.loaded.satellite;
    if (this.prefs.satellite && have > 0 && have < this.wantedRes()) this.applySatellite();
  };

  readonly destroy = (): void => {
    document.removeEventListener('pointerdown', this.outside, true);
    this.focus?.release();
  };

  private fillPanel(): void {
    const mains = MAIN_SWITCHES.filter((s) => this.keys.has(s.key));
    const parks = PARK_SWITCHES.filter((s) => this.keys.has(s.key));
    const row = (spec: SwitchSpec) => this.switchRow(spec);
    if (mains.length)
      this.panel.append(el('h3', { class: 'layer-head' }, 'Layers'), ...mains.map(row));
    if (parks.length)
      this.panel.append(
        el('h3', { class: 'layer-head' }, 'Parks & public land'),
        ...parks.map(row),
      );
    this.panel.append(this.creditLine);
  }

  private switchRow(spec: SwitchSpec): HTMLElement {
    const input = el('input', {
      type: 'checkbox',
      role: 'switch',
      class: 'switch-input',
      onchange: (e: Event) => this.toggle(spec.key, (e.target as HTMLInputElement).checked),
    });
    this.inputs.set(spec.key, input);
    const status = el('span', { class: 'layer-status', 'aria-live': 'polite' });
    this.statuses.set(spec.key, status);
    return el(
      'label',
      { class: 'layer-row', dataset: { layer: spec.key } },
      spec.swatch ? el('span', { class: `layer-swatch park-${spec.swatch}` }) : null,
      el('span', { class: 'layer-label' }, spec.label),
      status,
      input,
      el(
        'span',
        { class: 'switch-track', 'aria-hidden': 'true' },
        el('span', { class: 'switch-knob' }),
      ),
    );
  }

  private setOpen(open: boolean): void {
    this.panel.hidden = !open;
    this.button.setAttribute('aria-expanded', String(open));
    this.element.classList.toggle('open', open);
    this.focus?.release();
    this.focus = open
      ? holdFocus(this.panel, { onEscape: () => this.setOpen(false), releaseOnOutsidePress: true })
      : null;
  }

  private readonly outside = (e: Event): void => {
    if (!this.panel.hidden && e.target instanceof Node && !this.element.contains(e.target))
      this.setOpen(false);
  };

  private setStatus(key: LayerKey, status: Status): void {
    const node = this.statuses.get(key);
    if (node) node.textContent = status;
  }

  private setParkStatus(status: Status): void {
    for (const s of PARK_SWITCHES)
      if (this.keys.has(s.key)) this.setStatus(s.key, this.prefs[s.key] ? status : '');
  }

  private updateCredits(): void {
    const { prefs, loaded } = this;
    const shown: Partial<LayerPrefs> = {
      satellite: prefs.satellite && loaded.satellite > 0,
      roads: prefs.roads && loaded.roads,
      np: prefs.np && loaded.parks,
      nf: prefs.nf && loaded.parks,
      sp: prefs.sp && loaded.parks,
    };
    const line = layerCredits(shown).join(' · ');
    this.creditLine.textContent = line;
    this.creditLine.hidden = line === '';
    this.options.onCredits(line);
  }

  private wantedRes(): SatelliteRes {
    const { target, files } = this.options;
    return target.unitPx > SHARP_SATELLITE_PX && files.has(satelliteFile(4)) ? 4 : 2;
  }

  private applySatellite(): void {
    if (!this.keys.has('satellite')) return;
    const { target, loaders } = this.options;
    if (!this.prefs.satellite) {
      target.setLayers({ satellite: null });
      return;
    }
    const res = this.wantedRes();
    const have = this.loaded.satellite;
    // A loaded image is never swapped for a coarser one.
    const want: SatelliteRes = have >= res ? (have as SatelliteRes) : res;
    if (have === 0) this.setStatus('satellite', 'Loading…');
    loaders.loadSatellite(want).then(
      (layer) => {
        if (!this.prefs.satellite || layer.res < this.loaded.satellite) return;
        this.loaded.satellite = layer.res;
        target.setLayers({ satellite: layer });
        this.setStatus('satellite', '');
        this.updateCredits();
      },
      () => {
        if (this.loaded.satellite === 0) this.setStatus('satellite', 'Unavailable');
      },
    );
  }

  private applyRoads(): void {
    if (!this.keys.has('roads')) return;
    const { target, loaders } = this.options;
    if (!this.prefs.roads) {
      target.setLayers({ roads: null });
      this.setStatus('roads', '');
      return;
    }
    this.setStatus('roads', this.loaded.roads ? '' : 'Loading…');
    loaders.loadRoads().then(
      (roads) => {
        this.loaded.roads = true;
        this.setStatus('roads', '');
        if (this.prefs.roads) target.setLayers({ roads });
        this.updateCredits();
      },
      () => this.setStatus('roads', 'Unavailable'),
    );
  }

  private applyParks(): void {
    if (!this.keys.has('np')) return;
    const { target, loaders } = this.options;
    const parkOn = { np: this.prefs.np, nf: this.prefs.nf, sp: this.prefs.sp };
    if (!parkOn.np && !parkOn.nf && !parkOn.sp) {
      target.setLayers({ parks: null, parkOn });
      this.setParkStatus('');
      return;
    }
    this.setParkStatus(this.loaded.parks ? '' : 'Loading…');
    loaders.loadParks().then(
      (parks) => {
        this.loaded.parks = true;
        this.setParkStatus('');
        const on = { np: this.prefs.np, nf: this.prefs.nf, sp: this.prefs.sp };
        target.setLayers({ parks: on.np || on.nf || on.sp ? parks : null, parkOn: on });
        this.updateCredits();
      },
      () => this.setParkStatus('Unavailable'),
    );
  }

  private toggle(key: LayerKey, on: boolean): void {
    this.prefs = { ...this.prefs, [key]: on };
    saveLayerPrefs(this.prefs);
    if (key === 'satellite') this.applySatellite();
    else if (key === 'roads') this.applyRoads();
    else this.applyParks();
    this.updateCredits();
  }
}
