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
  const { target, loaders, files } = options;
  const keys = offered(files);
  if (keys.size === 0) return null;

  let prefs = loadLayerPrefs();
  const loaded = { satellite: 0 as 0 | SatelliteRes, roads: false, parks: false };
  const statuses = new Map<LayerKey, HTMLElement>();
  const inputs = new Map<LayerKey, HTMLInputElement>();

  const creditLine = el('p', { class: 'layer-credits' });
  const panel = el('div', {
    class: 'layer-panel',
    role: 'dialog',
    'aria-label': 'Map layers',
    hidden: true,
  });
  const button = el(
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

  const setStatus = (key: LayerKey, status: Status) => {
    const node = statuses.get(key);
    if (node) node.textContent = status;
  };
  const parkKeys = () => PARK_SWITCHES.map((s) => s.key).filter((k) => keys.has(k));
  const setParkStatus = (status: Status) => {
    for (const k of parkKeys()) setStatus(k, prefs[k] ? status : '');
  };

  const updateCredits = () => {
    const shown: Partial<LayerPrefs> = {
      satellite: prefs.satellite && loaded.satellite > 0,
      roads: prefs.roads && loaded.roads,
      np: prefs.np && loaded.parks,
      nf: prefs.nf && loaded.parks,
      sp: prefs.sp && loaded.parks,
    };
    const line = layerCredits(shown).join(' · ');
    creditLine.textContent = line;
    creditLine.hidden = line === '';
    options.onCredits(line);
  };

  const wantedRes = (): SatelliteRes =>
    target.unitPx > SHARP_SATELLITE_PX && files.has(satelliteFile(4)) ? 4 : 2;

  const applySatellite = () => {
    if (!keys.has('satellite')) return;
    if (!prefs.satellite) {
      target.setLayers({ satellite: null });
      return;
    }
    const res = wantedRes();
    // A loaded image is never swapped for a coarser one.
    const want: SatelliteRes = loaded.satellite >= res ? (loaded.satellite as SatelliteRes) : res;
    if (loaded.satellite === 0) setStatus('satellite', 'Loading…');
    loaders.loadSatellite(want).then(
      (layer) => {
        if (!prefs.satellite || layer.res < loaded.satellite) return;
        loaded.satellite = layer.res;
        target.setLayers({ satellite: layer });
        setStatus('satellite', '');
        updateCredits();
      },
      () => {
        if (loaded.satellite === 0) setStatus('satellite', 'Unavailable');
      },
    );
  };

  const applyRoads = () => {
    if (!keys.has('roads')) return;
    if (!prefs.roads) {
      target.setLayers({ roads: null });
      setStatus('roads', '');
      return;
    }
    setStatus('roads', loaded.roads ? '' : 'Loading…');
    loaders.loadRoads().then(
      (roads) => {
        loaded.roads = true;
        setStatus('roads', '');
        if (prefs.roads) target.setLayers({ roads });
        updateCredits();
      },
      () => setStatus('roads', 'Unavailable'),
    );
  };

  const applyParks = () => {
    if (!keys.has('np')) return;
    const parkOn = { np: prefs.np, nf: prefs.nf, sp: prefs.sp };
    if (!parkOn.np && !parkOn.nf && !parkOn.sp) {
      target.setLayers({ parks: null, parkOn });
      setParkStatus('');
      return;
    }
    setParkStatus(loaded.parks ? '' : 'Loading…');
    loaders.loadParks().then(
      (parks) => {
        loaded.parks = true;
        setParkStatus('');
        const on = { np: prefs.np, nf: prefs.nf, sp: prefs.sp };
        target.setLayers({ parks: on.np || on.nf || on.sp ? parks : null, parkOn: on });
        updateCredits();
      },
      () => setParkStatus('Unavailable'),
    );
  };

  const apply = () => {
    for (const [key, input] of inputs) input.checked = prefs[key];
    applySatellite();
    applyRoads();
    applyParks();
    updateCredits();
  };

  const toggle = (key: LayerKey, on: boolean) => {
    prefs = { ...prefs, [key]: on };
    saveLayerPrefs(prefs);
    if (key === 'satellite') applySatellite();
    else if (key === 'roads') applyRoads();
    else applyParks();
    updateCredits();
  };

  const switchRow = (spec: SwitchSpec) => {
    const input = el('input', {
      type: 'checkbox',
      role: 'switch',
      class: 'switch-input',
      onchange: (e: Event) => toggle(spec.key, (e.target as HTMLInputElement).checked),
    });
    inputs.set(spec.key, input);
    const status = el('span', { class: 'layer-status', 'aria-live': 'polite' });
    statuses.set(spec.key, status);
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
  };

  const mains = MAIN_SWITCHES.filter((s) => keys.has(s.key));
  const parks = PARK_SWITCHES.filter((s) => keys.has(s.key));
  if (mains.length)
    panel.append(el('h3', { class: 'layer-head' }, 'Layers'), ...mains.map(switchRow));
  if (parks.length)
    panel.append(el('h3', { class: 'layer-head' }, 'Parks & public land'), ...parks.map(switchRow));
  panel.append(creditLine);

  const element = el('div', { class: 'layer-box' }, button, panel);
  let focus: FocusHold | null = null;
  const setOpen = (open: boolean) => {
    panel.hidden = !open;
    button.setAttribute('aria-expanded', String(open));
    element.classList.toggle('open', open);
    focus?.release();
    focus = open
      ? holdFocus(panel, { onEscape: () => setOpen(false), releaseOnOutsidePress: true })
      : null;
  };
  button.addEventListener('click', () => setOpen(panel.hidden));
  const outside = (e: Event) => {
    if (!panel.hidden && e.target instanceof Node && !element.contains(e.target)) setOpen(false);
  };
  document.addEventListener('pointerdown', outside, true);

  return {
    element,
    apply,
    onZoom: () => {
      if (prefs.satellite && loaded.satellite > 0 && loaded.satellite < wantedRes())
        applySatellite();
    },
    destroy: () => {
      document.removeEventListener('pointerdown', outside, true);
      focus?.release();
    },
  };
}
