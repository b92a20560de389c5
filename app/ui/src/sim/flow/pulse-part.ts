// The flow pulses as a part of the designer: made at start over the 3D stage, fed by the joins'
// refresh, stepped by the frame loop while busy, cleared when a history step is put back.
import './pulses.css';
import type { Camera, Object3D } from 'three';
import { pulseHooks, type PulseHooksApp } from '../app/pulse-hooks';
import { soundOn } from '../app/settings';
import { Sounds } from '../app/sound';
import type { TextStore } from '../design/document';
import { flowIcon } from '../icons';
import { joinsOf, type JoinChange } from '../joins/ops';
import type { FlowId } from '../types';
import { pulsesFor, type PulseIcon } from './effects';
import { FlowPulses } from './pulses';

/** Pulses start this long after the joins' own animation delay (s). */
export const PULSE_AFTER_S = 0.55;

const ICON_FLOW: Record<PulseIcon, FlowId> = {
  sun: 'sunlight',
  power: 'electricity',
  rain: 'water',
  water: 'water',
};
const ICON_PX = 12;

export interface PulsesApp extends PulseHooksApp {
  readonly parts: ReadonlyMap<string, unknown>;
  readonly world: { readonly items: Object3D; readonly camera: Camera };
  readonly view: '3d' | 'flow';
  readonly deps: { readonly store: TextStore };
  q<T extends HTMLElement = HTMLElement>(selector: string): T;
}

const reducedMotion = (): boolean =>
  typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;

export function createPulses(
  app: PulsesApp,
  reduced: boolean = reducedMotion(),
): {
  pulses: FlowPulses;
  /** The designer's short sounds: one audio context, which the other parts' sounds share. */
  sounds: Sounds;
  tick(dt: number): boolean;
  busy(): boolean;
  restored(): void;
  dispose(): void;
} {
  const sounds = new Sounds(() => soundOn(app.deps.store));
  const pulses = new FlowPulses(
    app.q('.sim-pulses'),
    pulseHooks(app),
    (icon) => flowIcon(ICON_FLOW[icon], ICON_PX),
    { reduced, sound: () => sounds.tick() },
  );
  (app.world.items.parent ?? app.world.items).add(pulses.group);
  // New joins show what they carry, in the 3D view, once they are animated in or said yes to.
  const onChange = (c: JoinChange): void => {
    if (app.view !== '3d' || (c.delay <= 0 && !c.accepted)) return;
    pulses.play(pulsesFor(c.before, c.after, c.built, c.ctx), c.delay + PULSE_AFTER_S);
  };
  const joins = joinsOf(app);
  joins?.listeners.add(onChange);
  return {
    pulses,
    sounds,
    tick: (dt) => pulses.tick(dt),
    busy: () => pulses.busy(),
    restored: () => pulses.clear(),
    dispose: () => {
      joins?.listeners.delete(onChange);
      pulses.dispose();
      sounds.dispose();
    },
  };
}
