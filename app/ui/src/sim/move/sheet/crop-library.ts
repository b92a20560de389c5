// "Crop library": every crop the planner knows, in its table's order, each opening to a page with
// its botanical name and role, when to plant it here, spacing, sun, pH and frost, pots, harvest,
// its food values per 100 g with the food record they come from, its note and its sources.
import { html, type Html } from '../../panels/html';
import { GARDEN_CROPS, type CropRecord } from '../../garden/crops';
import { CROP_SOURCES } from '../../garden/sources';
import { plantingDates, type FrostDates } from '../../garden/plan';
import { link, source } from './links';
import { FOOD_TEXT, ROLE_LABELS } from './food-table';
import { whenText } from './food-crops';
import type { FoodUi } from './food-ui';

/** "a-b", or one figure when both ends agree. */
const span = (r: readonly [number, number]) => (r[0] === r[1] ? `${r[0]}` : `${r[0]}–${r[1]}`);

function plantHere(crop: CropRecord, frost: FrostDates | null): string {
  if (!frost) return FOOD_TEXT.noFrost;
  const dates = plantingDates(crop, frost);
  return dates.no ?? (whenText(crop, dates) || '—');
}

function spacing(crop: CropRecord): string {
  return crop.rows
    ? `${span(crop.inRow)} in apart, rows ${span(crop.rows)} in apart`
    : `${span(crop.inRow)} in apart each way`;
}

function phText(crop: CropRecord): string {
  if (!crop.ph) return 'no guide gives one';
  return crop.ph[1] === null ? `${crop.ph[0]} or higher` : span([crop.ph[0], crop.ph[1]]);
}

function potText(crop: CropRecord): string {
  const pot = crop.pot;
  if (pot === null) return 'no guide gives a size';
  if (pot === 'no') return 'not suited to a pot';
  const parts = [
    pot.gal !== undefined ? `${pot.gal} gallons` : '',
    pot.depth ? `${span(pot.depth)} in deep` : '',
    pot.note ?? '',
  ];
  return parts.filter(Boolean).join(', ');
}

function harvestText(crop: CropRecord): string {
  const days = `${span(crop.days)} days`;
  const y = crop.yield;
  if (!y) return days;
  const per = 'lb' in y ? `${y.lb} lb` : `${y.count} ${y.unit}`;
  return `${days}; about ${per} per 100 ft of row`;
}

function nutrients(crop: CropRecord): Html {
  const n = crop.n;
  const fdc = CROP_SOURCES.FDC;
  return html`${n.kcal} kcal, ${n.protein} g protein, ${n.vitA} µg vitamin A (RAE), ${n.vitC} mg vitamin C (${link(`FoodData Central ${crop.fdc}`, fdc?.url)}, ${crop.fdcName})`;
}

function cropPage(crop: CropRecord, frost: FrostDates | null): Html {
  const rows: [string, Html | string][] = [
    ['When to plant here', plantHere(crop, frost)],
    ['Planted from', crop.plant],
    ['Spacing', spacing(crop)],
    ['Sun', crop.sunNote],
    ['pH and frost', `pH ${phText(crop)}; ${crop.frost}`],
    ['Pots', potText(crop)],
    ['Harvest', harvestText(crop)],
    ['Per 100 g', nutrients(crop)],
  ];
  const sources = crop.src.map((k) => CROP_SOURCES[k]).filter((x) => x !== undefined);
  return html`<div class="dp-crop-page"><p><i>${crop.botanical}</i> · ${ROLE_LABELS[crop.role]}</p>
<dl>${rows.map(([k, v]) => html`<dt>${k}</dt><dd>${v}</dd>`)}</dl>
${crop.note ? html`<p class="dp-note">${crop.note}</p>` : ''}<p class="dp-srcs">${sources.map(source)}</p></div>`;
}

/** "Crop library": the sentence, the open and close button, and the crops when open. */
export function cropLibrary(ui: FoodUi, frost: FrostDates | null): Html {
  const list = ui.library
    ? html`<ul class="dp-library">${GARDEN_CROPS.map((c) => {
        const open = ui.crop === c.id;
        return html`<li><button type="button" class="dp-link dp-crop-name" data-a="crop" data-v="${c.id}" aria-expanded="${String(open)}">${c.name}</button>${open ? cropPage(c, frost) : ''}</li>`;
      })}</ul>`
    : '';
  return html`<h4>Crop library</h4><p>${FOOD_TEXT.library(GARDEN_CROPS.length)} <button type="button" data-a="library" aria-expanded="${String(ui.library)}">${ui.library ? FOOD_TEXT.hideLibrary : FOOD_TEXT.browse}</button></p>${list}`;
}
