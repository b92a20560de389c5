// The village's money map section: the pot's shares (pooled), or who pays for what (each family
// its own way) with the map, the families' table and how each shared cost is split.
import { html, iconMarkup, type Html } from '../../panels/html';
import { fmtUsd } from '../../solvane';
import { CHIP_COLOURS, moneyMapSvg, SPLIT_LABELS, type VillageMoney } from '../money/village';
import type { SplitRule } from '../types';

export const MONEY_MAP_TEXT = {
  pooled:
    "One pot: everyone pays in and the village builds one plan. Each family's share is what it puts in over the first year (savings plus 12 months).",
  clan: 'Each family pays for its own home and gear. Shared costs (land, water, garden, tools) are split by the rule you pick for each one. Line thickness shows who pays most.',
  splitTitle: 'How shared costs are split',
  nothingShared: 'Nothing shared yet.',
  scaled: (n: number) => `These add up to ${n}%, so each share is scaled to make 100%.`,
} as const;

const pct = (x: number) => `${Math.round(x * 100)}%`;
const colour = (i: number) => CHIP_COLOURS[i % CHIP_COLOURS.length];

/** A move-in month in words. */
export function moveInWords(m: number | null): string {
  return m === null ? 'Not yet' : m === 0 ? 'Now' : `Month ${m}`;
}

function pooled(vm: VillageMoney): Html {
  const sum = (f: (x: VillageMoney['families'][number]) => number) =>
    vm.families.reduce((s, x) => s + f(x), 0);
  return html`<p>${MONEY_MAP_TEXT.pooled}</p>
    <div class="dp-sharebar">
      ${vm.families.map(
        (f, i) =>
          html`<i style="width:${(f.pct * 100).toFixed(2)}%;background:${colour(i)}" title="${f.fam.name}: ${pct(f.pct)}"></i>`,
      )}
    </div>
    <table class="dp-table">
      <tr><th>Family</th><th>Puts in now</th><th>A month</th><th>Share</th><th>Of the cost</th></tr>
      ${vm.families.map(
        (f) =>
          html`<tr><td>${f.fam.name}</td><td>${fmtUsd(f.fam.savings)}</td><td>${fmtUsd(f.fam.monthly)}</td><td>${pct(f.pct)}</td><td>${fmtUsd(f.total)}</td></tr>`,
      )}
      <tr class="dp-total"><td>Village</td><td>${fmtUsd(sum((f) => f.fam.savings))}</td><td>${fmtUsd(sum((f) => f.fam.monthly))}</td><td>100%</td><td>${fmtUsd(vm.total)}</td></tr>
    </table>`;
}

/** The latest move-in of the families, null when any can't move in. */
function villageMoveIn(vm: VillageMoney): number | null {
  let m = 0;
  for (const f of vm.families) {
    if (f.road.moveInMonth === null) return null;
    m = Math.max(m, f.road.moveInMonth);
  }
  return m;
}

function ruleValue(rule: SplitRule): string {
  return rule.kind === 'one' ? `one:${rule.family}` : rule.kind;
}

function splitRow(vm: VillageMoney, cost: VillageMoney['shared'][number]): Html {
  const value = ruleValue(cost.rule);
  const option = (v: string, label: string) =>
    html`<option value="${v}" ${v === value ? 'selected' : ''}>${label}</option>`;
  const percents = cost.rule.kind === 'percent' ? cost.rule.pct : null;
  const total = percents
    ? vm.families.reduce((s, f) => s + Math.max(0, percents[f.fam.id] ?? 0), 0)
    : 100;
  return html`<li class="dp-split">
    <b>${cost.title}</b> <span>${fmtUsd(cost.cost)}</span>
    <select data-act="split" data-cost="${cost.id}">
      ${(['equal', 'people', 'percent'] as const).map((k) => option(k, SPLIT_LABELS[k]))}
      ${vm.families.map((f) => option(`one:${f.fam.id}`, `${f.fam.name} pays`))}
    </select>
    ${
      percents
        ? html`<div class="dp-fields">
          ${vm.families.map(
            (f) =>
              html`<label class="dp-field">${f.fam.name}
                <input type="text" inputmode="numeric" data-field="split-pct" data-cost="${cost.id}" data-fam="${f.fam.id}" value="${percents[f.fam.id] ?? 0}"
              /></label>`,
          )}
        </div>
        ${total !== 100 ? html`<p class="dp-note">${MONEY_MAP_TEXT.scaled(total)}</p>` : ''}`
        : ''
    }
  </li>`;
}

function clan(vm: VillageMoney): Html {
  const sum = (f: (x: VillageMoney['families'][number]) => number) =>
    vm.families.reduce((s, x) => s + f(x), 0);
  return html`<p>${MONEY_MAP_TEXT.clan}</p>
    ${iconMarkup(moneyMapSvg(vm))}
    <table class="dp-table">
      <tr><th>Family</th><th>Own</th><th>Shared</th><th>Total</th><th>Move in</th></tr>
      ${vm.families.map(
        (f) =>
          html`<tr><td>${f.fam.name} <small>${f.people} ${f.people === 1 ? 'person' : 'people'}</small></td><td>${fmtUsd(f.own)}</td><td>${fmtUsd(f.shared)}</td><td>${fmtUsd(f.total)}</td><td>${moveInWords(f.road.moveInMonth)}</td></tr>`,
      )}
      <tr class="dp-total"><td>Village</td><td>${fmtUsd(sum((f) => f.own))}</td><td>${fmtUsd(sum((f) => f.shared))}</td><td>${fmtUsd(vm.total)}</td><td>${moveInWords(villageMoveIn(vm))}</td></tr>
    </table>
    <h4>${MONEY_MAP_TEXT.splitTitle}</h4>
    ${
      vm.shared.length === 0
        ? html`<p class="dp-note">${MONEY_MAP_TEXT.nothingShared}</p>`
        : html`<ul class="dp-splits">${vm.shared.map((c) => splitRow(vm, c))}</ul>`
    }`;
}

/** The money map section's body for a village's money. */
export function moneyMapSection(vm: VillageMoney): Html {
  return html`<div class="dp-money-map">${vm.style === 'pooled' ? pooled(vm) : clan(vm)}</div>`;
}
