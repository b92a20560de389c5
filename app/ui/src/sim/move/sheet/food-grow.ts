// "Watch it grow": the garden on the lot on a day of the year, played through the year, the lot
// rebuilt around the garden as now planned, and the garden calendar file.
import { html, type Html } from '../../panels/html';
import { FOOD_TEXT } from './food-table';
import { PREVIEW, dayText, previewStart } from './garden-actions';
import type { SheetCore } from './core';

export function watchBlock(s: SheetCore): Html {
  const ui = s.ui;
  const day = ui.previewDay ?? previewStart(s.host.county());
  const shown = ui.previewDay !== null;
  const busy = ui.rebuilding === 'garden';
  return html`<h4>Watch it grow</h4>
<label class="dp-slider dp-grow"><input type="range" min="${PREVIEW.firstDay}" max="${PREVIEW.lastDay}" step="1" value="${day}" data-f="gardenDay" aria-label="Day of the year"><b class="dp-day">${dayText(day)}</b></label>
<p class="dp-acts"><button type="button" data-a="preview" aria-pressed="${String(shown)}">${shown ? FOOD_TEXT.unshow : FOOD_TEXT.show}</button> <button type="button" data-a="play" aria-pressed="${String(ui.playTimer !== null)}">${ui.playTimer !== null ? FOOD_TEXT.pause : FOOD_TEXT.play}</button> <button type="button" data-a="rebuildGarden"${ui.rebuilding ? html` disabled` : ''}>${busy ? FOOD_TEXT.rebuilding : FOOD_TEXT.rebuild}</button></p>
<p class="dp-acts"><button type="button" class="dp-link" data-a="gardenCalendar">${FOOD_TEXT.calendar}</button></p>`;
}
