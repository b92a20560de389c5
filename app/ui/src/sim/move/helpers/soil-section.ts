// The soil section: what the survey says at the pin, how to take a real test, and what to add
// from the test's figures (the survey's pH only as context).
import { html, type Html } from '../../panels/html';
import type { MoveInputs } from '../types';
import type { Dot } from './dots';
import type { SoilComponent } from './soil';
import {
  ACID_BELOW,
  ALKALINE_ABOVE,
  SOIL_ADVICE as A,
  SOIL_SOURCES,
  SOIL_TEST_STEPS,
  SOIL_TEXT,
} from './soil-table';
import type { Ref } from './types';

/** Where the lookup of the pin's soil stands. */
export type SoilState =
  | { status: 'idle' }
  | { status: 'loading' }
  | { status: 'error' }
  | { status: 'done'; rows: readonly SoilComponent[] };

/** The figures of the user's own soil test. */
export interface SoilTest {
  ph?: number | null;
  om?: number | null;
}

export interface SoilAdvice {
  dot: Dot;
  title: string;
  text: string;
}

const num = (v: unknown): number | null => (typeof v === 'number' && Number.isFinite(v) ? v : null);

/** The stored test, whatever shape it was saved in. */
export function soilTestOf(raw: unknown): SoilTest {
  const t = (raw ?? {}) as Record<string, unknown>;
  return { ph: num(t.ph), om: num(t.om) };
}

const capitalised = (s: string) => s.charAt(0).toUpperCase() + s.slice(1);

/** "<texture | component>, <drainage>, pH about <x.x>, <om>% organic matter", parts present. */
export function soilSummary(first: SoilComponent): string {
  const parts: string[] = [];
  const name = first.texture ?? first.compname;
  if (name) parts.push(capitalised(name));
  if (first.drainage) parts.push(first.drainage.toLowerCase());
  if (first.ph !== null) parts.push(`pH about ${first.ph.toFixed(1)}`);
  if (first.om !== null) parts.push(`${first.om}% organic matter`);
  return parts.join(', ');
}

/** "<map unit>; also <other components (pct%)>. The map shows typical soil …". */
export function soilUnitLine(rows: readonly SoilComponent[]): string {
  const others = rows
    .slice(1)
    .filter((r) => r.compname)
    .map((r) => (r.pct !== null ? `${r.compname} (${r.pct}%)` : String(r.compname)));
  const unit = rows[0]?.muname ?? '';
  const head = others.length > 0 ? `${unit}; also ${others.join(', ')}` : unit;
  return `${head}. ${SOIL_TEXT.typical}`;
}

/** The advice for a test (and the survey's first component, as context). */
export function soilAdvice(test: SoilTest, first: SoilComponent | null): SoilAdvice[] {
  const out: SoilAdvice[] = [];
  const ph = test.ph ?? null;
  if (ph === null) {
    const survey = first?.ph ?? null;
    out.push({
      dot: 'unknown',
      title: A.phUnknownTitle,
      text: A.phUnknown + (survey !== null ? A.surveyPh(survey.toFixed(1)) : '') + ' ' + A.best,
    });
  } else if (ph < ACID_BELOW)
    out.push({ dot: 'check', title: A.acidTitle(String(ph)), text: A.acid });
  else if (ph > ALKALINE_ABOVE)
    out.push({ dot: 'check', title: A.alkalineTitle(String(ph)), text: A.alkaline });
  else out.push({ dot: 'ok', title: A.fineTitle(String(ph)), text: A.best });
  const om = test.om ?? null;
  out.push({
    dot: 'ok',
    title: om !== null ? A.omTitle(String(om)) : A.omUnknownTitle,
    text: A.om,
  });
  if (/poorly/i.test(first?.drainage ?? ''))
    out.push({ dot: 'check', title: A.wetTitle, text: A.wet });
  out.push({ dot: 'ok', title: A.forkTitle, text: A.fork });
  out.push({ dot: 'unknown', title: A.biocharTitle, text: A.biochar });
  return out;
}

/** A source as a link the card opens in the system browser (http(s) only), else its label. */
export function refLink(r: Ref): Html {
  return r.url && /^https?:\/\//.test(r.url)
    ? html`<a href="${r.url}" data-a="link" data-v="${r.url}" target="_blank" rel="noopener noreferrer">${r.label}</a>`
    : html`<span>${r.label}</span>`;
}

function surveyBlock(pin: MoveInputs['pin'], state: SoilState): Html {
  if (!pin) return html`<p class="dp-note">${SOIL_TEXT.noPin}</p>`;
  if (state.status === 'loading') return html`<p class="dp-note">${SOIL_TEXT.loading}</p>`;
  if (state.status === 'error') return html`<p class="dp-note">${SOIL_TEXT.error}</p>`;
  if (state.status !== 'done') return html``;
  if (state.rows.length === 0) return html`<p class="dp-note">${SOIL_TEXT.empty}</p>`;
  return html`<p class="dp-soil"><b>${soilSummary(state.rows[0])}</b></p>
    <p class="dp-note">${soilUnitLine(state.rows)}</p>`;
}

/** The soil section's body. */
export function soilSection(inputs: Pick<MoveInputs, 'pin' | 'soilTest'>, state: SoilState): Html {
  const test = soilTestOf(inputs.soilTest);
  const first = state.status === 'done' ? (state.rows[0] ?? null) : null;
  const field = (label: string, key: string, value: number | null | undefined, hint: string) =>
    html`<label class="dp-field"
      >${label}
      <input type="text" inputmode="decimal" data-f="soil" data-v="${key}" placeholder="${hint}" value="${value ?? ''}"
    /></label>`;
  return html`<div class="dp-soil-sec">
    ${surveyBlock(inputs.pin, state)}
    <h4>${SOIL_TEXT.testTitle}</h4>
    <ol class="dp-steps">
      ${SOIL_TEST_STEPS.map((s) => html`<li>${s}</li>`)}
    </ol>
    <div class="dp-fields">
      ${field('Soil pH', 'ph', test.ph, 'e.g. 6.2')}
      ${field('Organic matter (%)', 'om', test.om, 'e.g. 3')}
    </div>
    <ul class="dp-rows">
      ${soilAdvice(test, first).map(
        (a) =>
          html`<li class="dp-row"><span class="dp-dot is-${a.dot}"></span><b>${a.title}</b> ${a.text}</li>`,
      )}
    </ul>
    <p class="dp-src">${SOIL_SOURCES.map((r, i) => html`${i ? ' · ' : ''}${refLink(r)}`)}</p>
  </div>`;
}
