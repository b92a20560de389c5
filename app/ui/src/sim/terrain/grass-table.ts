// Ground cover per landscape: tufts per square metre (before the quality factor), blade height
// range (m), base and tip colours, the dormant colour, and the flowers' colours.

export interface GrassRow {
  density: number;
  height: readonly [number, number];
  base: string;
  tip: string;
  dry?: string;
  flowers: readonly string[];
}

export const GRASS_ROWS: Readonly<Record<string, GrassRow>> = {
  rocky: {
    density: 0.7,
    height: [0.22, 0.45],
    base: '#4C6A34',
    tip: '#9DB46A',
    dry: '#B8A86A',
    flowers: ['#E8E2F0', '#D9B640', '#6E7FC8'],
  },
  basin: {
    density: 0.35,
    height: [0.15, 0.35],
    base: '#6E7250',
    tip: '#BDB78A',
    dry: '#C8B888',
    flowers: [],
  },
  canyon: {
    density: 0.3,
    height: [0.18, 0.42],
    base: '#7A6A40',
    tip: '#D2BC80',
    dry: '#C9A86A',
    flowers: [],
  },
  desert: {
    density: 0.14,
    height: [0.15, 0.4],
    base: '#7C6E46',
    tip: '#D8C490',
    dry: '#C8B07A',
    flowers: [],
  },
  pnw: {
    density: 1.1,
    height: [0.2, 0.5],
    base: '#2E5A26',
    tip: '#7FA650',
    flowers: ['#F2EEE6', '#B65C8A'],
  },
  chaparral: {
    density: 0.75,
    height: [0.25, 0.55],
    base: '#7C6A34',
    tip: '#E2C27A',
    dry: '#D6B064',
    flowers: [],
  },
  prairie: {
    density: 1.2,
    height: [0.35, 0.8],
    base: '#4E6A2A',
    tip: '#B8B05A',
    dry: '#D2B868',
    flowers: ['#E4B020', '#8C5AA8', '#F0ECE2'],
  },
  northwoods: {
    density: 0.9,
    height: [0.2, 0.45],
    base: '#36602A',
    tip: '#86AA54',
    flowers: ['#F2EEE6', '#E4C030'],
  },
  appalachian: {
    density: 1,
    height: [0.2, 0.5],
    base: '#36622C',
    tip: '#8DB25A',
    flowers: ['#F2EEE6', '#E4C030', '#B66AA0'],
  },
  piedmont: {
    density: 1,
    height: [0.2, 0.5],
    base: '#44682C',
    tip: '#9EB45C',
    dry: '#C8B474',
    flowers: ['#E4C030', '#F0ECE2'],
  },
  newengland: {
    density: 1,
    height: [0.2, 0.45],
    base: '#36602C',
    tip: '#8CB25C',
    flowers: ['#F2EEE6', '#E4C030', '#7E86C8'],
  },
  atlantic: {
    density: 0.6,
    height: [0.3, 0.7],
    base: '#6E7E44',
    tip: '#D4C690',
    dry: '#D8C894',
    flowers: [],
  },
  gulf: { density: 1.1, height: [0.25, 0.6], base: '#3E6828', tip: '#94B458', flowers: [] },
  florida: { density: 0.9, height: [0.2, 0.5], base: '#4A7030', tip: '#A8BC64', flowers: [] },
  boreal: { density: 0.6, height: [0.12, 0.3], base: '#4A5E36', tip: '#9EA66A', flowers: [] },
  tundra: {
    density: 0.45,
    height: [0.06, 0.16],
    base: '#5E6440',
    tip: '#B4AA74',
    flowers: ['#F2EEE6', '#D88AB0'],
  },
  hawaii: {
    density: 1.1,
    height: [0.2, 0.5],
    base: '#2E6A2A',
    tip: '#8CC05A',
    flowers: ['#E8483A', '#F2C030'],
  },
  smalltown: { density: 0.9, height: [0.08, 0.18], base: '#3E6A2C', tip: '#8CB45C', flowers: [] },
  urban: { density: 0.35, height: [0.06, 0.14], base: '#4A6A34', tip: '#94B064', flowers: [] },
};

/** The row a landscape without one of its own uses. */
export const FALLBACK_GRASS = 'prairie';
