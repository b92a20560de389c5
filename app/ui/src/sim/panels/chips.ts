// Flow values as chips: the mini chip (icon and amount) of the inspector's line and the math
// panel's people cards, and the full chip (icon, label and amount) of the diagrams.
import type { IoLine } from '../types';
import { FLOWS, flowLabel, flowQty, flowQtyShort, flowTip } from '../flows';
import { flowIcon } from '../icons';
import { html, iconMarkup, type Html } from './html';

const MINI_ICON_PX = 12;
const FULL_ICON_PX = 13;

/** The mini chip's title: flow label, amount and note, the empty ones left out. */
export function miniTip(line: IoLine): string {
  return [FLOWS[line.flow].label, flowQty(line), line.note ?? ''].filter(Boolean).join(' · ');
}

export function miniChip(line: IoLine): Html {
  const info = FLOWS[line.flow];
  const qty = flowQtyShort(line);
  return html`<span class="sim-fchip is-mini" style="--fc:${info.color}" title="${miniTip(line)}">${iconMarkup(
    flowIcon(line.flow, MINI_ICON_PX),
  )}${qty && html`<span class="q">${qty}</span>`}</span>`;
}

export function fullChip(line: IoLine): Html {
  const info = FLOWS[line.flow];
  const qty = flowQty(line);
  return html`<span class="sim-fchip" style="--fc:${info.color}" title="${flowTip(line)}">${iconMarkup(
    flowIcon(line.flow, FULL_ICON_PX),
  )}<span>${flowLabel(line)}</span>${qty && html` <b>${qty}</b>`}</span>`;
}

/** Inputs, an arrow and outputs as mini chips on one line. */
export function ioLine(io: { inputs: readonly IoLine[]; outputs: readonly IoLine[] }): Html {
  return html`<div class="sim-io-line">${io.inputs.map(miniChip)}<span class="sim-io-arrow" aria-hidden="true">→</span>${io.outputs.map(
    miniChip,
  )}</div>`;
}
