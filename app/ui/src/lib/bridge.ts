// The bridge to the native commands and the shell's services. Inside the desktop shell every
// wrapper invokes its command; in an ordinary browser it answers from the preview provider or
// fails with a text that points to the desktop application.
import type { DialogFilter, InvokePayload, TarnwickShell } from '../shell';
import { SITE_URL } from './config';
import { isTouchLayout } from './dom';
import { errorCode, toError } from './errors';
import { createPreview, type Preview } from './preview';
import { httpShell } from './shell-http';
import type {
  CategoryValues,
  CountyProfile,
  ExportResult,
  GuideProgress,
  LibraryStatus,
  MetricValues,
  PackCounts,
  SearchHit,
  StateProfile,
  StateRow,
  SystemRow,
} from './types';

export { SITE_URL };

export const DESKTOP_ONLY_TEXT = 'Available in the desktop app';

function meta(name: string): string | null {
  return document.querySelector(`meta[name="${name}"]`)?.getAttribute('content') ?? null;
}

/**
 * The shell this page runs in: the object the desktop window injects at document start, or the
 * HTTP form for a page served by the headless mode (its meta tags name the IPC path and token;
 * the path must be on the page's own origin, so the token never leaves it). Null in a browser.
 */
export function detectShell(): TarnwickShell | null {
  if (typeof window === 'undefined') return null;
  if (window.__TARNWICK__) return window.__TARNWICK__;
  const ipc = meta('tarnwick-ipc');
  const token = meta('tarnwick-token');
  if (!ipc || !token) return null;
  let url: URL;
  try {
    url = new URL(ipc, location.href);
  } catch {
    return null;
  }
  if (url.origin !== location.origin) return null;
  return httpShell(url.pathname, token);
}

/** The shell, decided once when this module loads. */
export const shell: TarnwickShell | null = detectShell();
export const isDesktop: boolean = shell !== null;
export const isBrowser: boolean = !isDesktop;
/** A page of the headless mode: a shell without a window, so without save or open dialogs. */
export const isHeadless: boolean =
  shell !== null && (typeof window === 'undefined' || !window.__TARNWICK__);

/** The browser preview's provider (sample files under /sample/). */
export const preview: Preview = createPreview((url) => fetch(url));

/** A shell call whose failure (the shell's error text) rejects as an `Error` with that text. */
function asErrors<T>(call: Promise<T>): Promise<T> {
  return call.catch((e: unknown) => Promise.reject(toError(e)));
}

/** Invokes a command in the shell; in a browser runs the fallback instead. */
export function nativeOrFallback<T>(
  command: string,
  args: InvokePayload | undefined,
  fallback: () => Promise<T> | T,
): Promise<T> {
  if (shell) return asErrors(shell.invoke(command, args ?? {}) as Promise<T>);
  try {
    return Promise.resolve(fallback());
  } catch (e) {
    return Promise.reject(toError(e));
  }
}

/** The error code of the failure every pack command gives while no pack is open. */
export const NO_PACK_CODE = 'no_pack';

/** The error code of a native download from the service that got no answer or a 5xx. */
export const UNREACHABLE_CODE = 'unreachable';

/** True for the failure every pack command gives while no pack is open (by its code). */
export function isNoPackError(error: unknown): boolean {
  return errorCode(error) === NO_PACK_CODE;
}

function fail(text: string): () => Promise<never> {
  return () => Promise.reject(new Error(text));
}

// Listeners run before a pack is opened or installed (caches of pack data drop themselves).
const packSwitchListeners = new Set<() => void>();

/** Registers a function to run before every pack switch; answers the unsubscribe function. */
export function onPackSwitch(listener: () => void): () => void {
  packSwitchListeners.add(listener);
  return () => packSwitchListeners.delete(listener);
}

function packSwitching(): void {
  for (const listener of Array.from(packSwitchListeners)) listener();
}

// ---- Shell services ----

/**
 * Where an export goes: a save dialog, the export folder in the touch layout and in headless mode
 * (which has no dialogs), or ~/Downloads.
 */
export async function chooseExportPath(
  name: string,
  filter: DialogFilter = PDF_FILTER,
): Promise<string | null> {
  if (!shell) return '~/Downloads/' + name;
  if (isHeadless || isTouchLayout()) {
    return (await asErrors(shell.invoke('export_path', { name }))) as string;
  }
  const path = await shell.dialog.save({ defaultPath: name, filters: [filter] });
  return typeof path === 'string' && path !== '' ? path : null;
}

const PDF_FILTER: DialogFilter = { name: 'PDF', extensions: ['pdf'] };
/** How long a browser download's object address lives after the click. */
export const DOWNLOAD_URL_LIFE_MS = 2000;

/**
 * Saves bytes as a file the user gets: in the shell at the chosen export path (save_bytes), in a
 * browser as a download of that name. Answers false when the user cancelled the save dialog.
 */
export async function saveFile(
  name: string,
  bytes: Uint8Array,
  type: string,
  filter: DialogFilter,
): Promise<boolean> {
  if (!shell) {
    const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    a.rel = 'noopener';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_LIFE_MS);
    return true;
  }
  const path = await chooseExportPath(name, filter);
  if (path === null) return false;
  await asErrors(shell.invoke('save_bytes', bytes, { 'x-path': encodeURIComponent(path) }));
  return true;
}

/** One file chosen in the shell's open dialog, or null (always null in a browser). */
export async function chooseOpenPath(
  filterName: string,
  extensions: string[],
): Promise<string | null> {
  if (!shell) return null;
  const picked = await shell.dialog.open({
    multiple: false,
    directory: false,
    filters: [{ name: filterName, extensions }],
  });
  if (typeof picked === 'string') return picked || null;
  if (Array.isArray(picked) && picked.length === 1 && typeof picked[0] === 'string')
    return picked[0];
  return null;
}

const OUTSIDE_SCHEMES = new Set(['http:', 'https:', 'mailto:', 'tel:']);

/** True for an absolute http(s):, mailto: or tel: URL, the only links that leave the app. */
export function isOutsideLink(url: string): boolean {
  try {
    return OUTSIDE_SCHEMES.has(new URL(url).protocol);
  } catch {
    return false;
  }
}

/**
 * Opens a web, mail or phone link in the user's browser or mail or phone application.
 * Answers false, opening nothing, for any other kind of URL.
 */
export async function openExternal(url: string): Promise<boolean> {
  if (!isOutsideLink(url)) return false;
  if (shell) await shell.opener.openUrl(url);
  else window.open(url, '_blank', 'noopener');
  return true;
}

/** Opens a file with its default application (desktop only). */
export async function openFile(path: string): Promise<void> {
  if (!shell) throw new Error('Files open in the desktop app');
  await asErrors(shell.opener.openPath(path));
}

// ---- Command wrappers ----

export function libraryStatus(): Promise<LibraryStatus> {
  return nativeOrFallback('library_status', undefined, () => preview.libraryStatus());
}

export function openPack(year: number): Promise<PackCounts> {
  packSwitching();
  return nativeOrFallback('open_pack', { year }, () => preview.openPack(year));
}

export function importPackFile(packPath: string): Promise<PackCounts> {
  packSwitching();
  return nativeOrFallback(
    'import_pack_file',
    { packPath },
    fail('Installing from a file only works in the desktop app.'),
  );
}

/** Goes back to the earlier pack of a year that the last install replaced (desktop only). */
export function restorePreviousPack(year: number): Promise<PackCounts> {
  packSwitching();
  return nativeOrFallback('restore_previous_pack', { year }, fail(DESKTOP_ONLY_TEXT));
}

/** Downloads the year's pack from the service (unless a whole one is installed) and opens it. */
export function downloadPack(year: number): Promise<LibraryStatus> {
  packSwitching();
  return nativeOrFallback(
    'download_pack',
    { year },
    fail('Downloading a pack only works in the desktop app.'),
  );
}

export function listStates(): Promise<StateRow[]> {
  return nativeOrFallback('list_states', undefined, () => preview.listStates());
}

export function countyMetrics(metric: string): Promise<MetricValues> {
  return nativeOrFallback('county_metrics', { metric }, () => preview.countyMetrics(metric));
}

export function countyCategories(field: string): Promise<CategoryValues> {
  return nativeOrFallback('county_categories', { field }, () => preview.countyCategories(field));
}

export function getCounty(fips: string): Promise<CountyProfile> {
  return nativeOrFallback('get_county', { fips }, () => preview.getCounty(fips));
}

export function getState(abbr: string): Promise<StateProfile> {
  return nativeOrFallback('get_state', { abbr }, () => preview.getState(abbr));
}

export function searchPlaces(q: string): Promise<SearchHit[]> {
  return nativeOrFallback('search', { q }, () => preview.search(q));
}

export function listSystems(): Promise<SystemRow[]> {
  return nativeOrFallback('list_systems', undefined, () => preview.listSystems());
}

export function exportGuide(sku: string, path: string): Promise<ExportResult> {
  return nativeOrFallback('export_guide', { sku, path }, () => preview.exportGuide(sku, path));
}

/** The guide exports running now; none in a browser, whose export is a preview. */
export function guideProgress(): Promise<GuideProgress[]> {
  return nativeOrFallback('guide_progress', undefined, () => []);
}

export function exportPlan(planJson: string, path: string): Promise<ExportResult> {
  return nativeOrFallback(
    'export_plan',
    { planJson, path },
    fail('PDF export runs in the Tarnwick app.'),
  );
}

export function openExportedPlan(): Promise<null> {
  return nativeOrFallback('open_exported_plan', undefined, fail('Files open in the desktop app'));
}

export function openSystemsGuide(slug: string): Promise<{ path: string }> {
  return nativeOrFallback(
    'systems_guide',
    { slug },
    fail('Systems guides open in the desktop app'),
  );
}
