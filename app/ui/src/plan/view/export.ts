// "Export master plan": the plan document typeset to a PDF where the user chooses, or, in the
// browser preview, a dialog that offers the plan data instead.
import {
  accentText,
  chooseExportPath,
  el,
  errorText,
  figureLabel,
  iconElement,
  isDesktop,
  modal,
  openExportedPlan,
  SITE_URL,
  toast,
  type ToastAction,
  type ToastKind,
} from '../../lib';
import type { ExportResult } from '../../lib/types';
import { exportPlanPdf, planDocument } from '../document';
import { savePlan, type PlanRecord } from '../model';
import { baseName, exportFileName } from './export-name';

export const TYPESETTING_TEXT = 'Typesetting your master plan…';
const TYPESETTING_MS = 2400;
const SAVED_MS = 9000;
export const ERROR_MS = 6000;
/** The downloaded plan data's object address lives this long. */
export const RELEASE_URL_MS = 2000;

/** What the export reaches outside the page; the real bridge unless a test swaps it. */
export interface ExportDeps {
  desktop: boolean;
  /** The plan document's JSON text (the browser preview offers it as a download). */
  buildJson(plan: PlanRecord): Promise<string>;
  choosePath(name: string): Promise<string | null>;
  /** Builds the document and has the native side typeset it to the path. */
  exportPdf(plan: PlanRecord, path: string): Promise<ExportResult>;
  openExported(): Promise<unknown>;
  save(plan: PlanRecord): void;
  toast(message: string, kind: ToastKind, duration: number, action?: ToastAction): void;
  fallback(plan: PlanRecord, json: string): void;
  now(): number;
}

export const LIVE_EXPORT: ExportDeps = {
  desktop: isDesktop,
  buildJson: async (plan) => JSON.stringify(await planDocument(plan)),
  choosePath: chooseExportPath,
  exportPdf: (plan, path) => exportPlanPdf(plan, path),
  openExported: openExportedPlan,
  save: savePlan,
  toast,
  fallback: (plan, json) => browserFallback(plan, json),
  now: () => Date.now(),
};

/**
 * "Export master plan": the plan typeset to a PDF where the user chooses. The button is disabled
 * for the duration; a cancelled save dialog ends it silently; every failure is shown as a toast
 * with its text. The browser preview, which cannot typeset, opens its fallback instead.
 */
export async function exportMasterPlan(
  plan: PlanRecord,
  button: HTMLButtonElement | null,
  deps: ExportDeps = LIVE_EXPORT,
): Promise<void> {
  const name = exportFileName(plan.title);
  if (button) button.disabled = true;
  try {
    if (!deps.desktop) {
      deps.fallback(plan, await deps.buildJson(plan));
      return;
    }
    const path = await deps.choosePath(name);
    if (!path) return;
    deps.toast(TYPESETTING_TEXT, 'info', TYPESETTING_MS);
    const result = await deps.exportPdf(plan, path);
    plan.exportedAt = deps.now();
    deps.save(plan);
    deps.toast(
      `Saved your ${result.pages}-page master plan as ${baseName(result.path || path)}`,
      'ok',
      SAVED_MS,
      {
        label: 'Open',
        run: () => {
          deps.openExported().catch((e: unknown) => deps.toast(errorText(e), 'error', ERROR_MS));
        },
      },
    );
  } catch (e) {
    deps.toast(errorText(e), 'error', ERROR_MS);
  } finally {
    if (button) button.disabled = false;
  }
}

/** Downloads text as a file; the object address is released RELEASE_URL_MS later. */
export function downloadText(
  text: string,
  fileName: string,
  type: string,
  schedule: (fn: () => void, ms: number) => void = (fn, ms) => setTimeout(fn, ms),
): void {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = el('a', { href: url, download: fileName, style: 'display:none' });
  document.body.append(link);
  link.click();
  link.remove();
  schedule(() => URL.revokeObjectURL(url), RELEASE_URL_MS);
}

function isWebAddress(url: string): boolean {
  return /^https?:\/\//i.test(url);
}

/** The browser preview's answer to an export: the PDF needs the desktop app; the data can be saved. */
export function browserFallback(plan: PlanRecord, json: string): void {
  const close = modal(
    el(
      'div',
      { class: 'pl-fallback' },
      figureLabel('PDF', 'Master plan'),
      el('h2', null, accentText('PDF export is *available in the desktop app.*')),
      el(
        'p',
        null,
        "This browser preview can't render the master plan PDF: the typesetting engine, fonts and maps live in the desktop and phone apps. Open Tarnwick and press Export there. Your plan is saved on this device.",
      ),
      el(
        'p',
        { class: 'pl-fine' },
        'Developers: the plan data renders with ',
        el('code', null, 'twpipe plan-pdf plan.json out.pdf'),
      ),
      el(
        'div',
        { class: 'pl-fallback-actions' },
        el(
          'button',
          {
            type: 'button',
            class: 'btn btn-primary',
            onclick: () =>
              downloadText(json, exportFileName(plan.title, 'json'), 'application/json'),
          },
          iconElement('download', 16),
          'Download plan data (.json)',
        ),
        isWebAddress(SITE_URL)
          ? el(
              'a',
              { class: 'btn', href: SITE_URL, target: '_blank', rel: 'noopener noreferrer' },
              iconElement('external', 16),
              'Get the desktop app',
            )
          : null,
        el('button', { type: 'button', class: 'btn btn-ghost', onclick: () => close() }, 'OK'),
      ),
    ),
    { label: 'Export master plan' },
  );
}
