// Designs kept in the user's account, and the profile banner: the service's calls, with a mock
// store in local storage standing in for them in the browser preview.
import * as v from 'valibot';
import { ApiError, apiRequest, withSampleFallback, type ApiRequest } from './api';
import { pageStorage } from './storage';

export const DEFAULT_DESIGN_LIMIT = 12;
export const DESIGN_GONE_TEXT = 'That design is gone.';
/** The preview's account designs. */
export const PREVIEW_DESIGNS_KEY = 'tarnwick.preview.designs';

const DESIGN_LISTING = v.object({
  id: v.number(),
  name: v.string(),
  item_count: v.number(),
  acres: v.nullable(v.number()),
  updated_at: v.string(),
});
export type DesignListing = v.InferOutput<typeof DESIGN_LISTING>;

/** The list reply; a missing or unusable limit reads as the default. */
const DESIGN_LIST_REPLY = v.object({
  designs: v.array(DESIGN_LISTING),
  limit: v.optional(
    v.fallback(v.pipe(v.number(), v.minValue(1)), DEFAULT_DESIGN_LIMIT),
    DEFAULT_DESIGN_LIMIT,
  ),
});
export type DesignList = v.InferOutput<typeof DESIGN_LIST_REPLY>;

const ACCOUNT_DESIGN = v.object({
  id: v.number(),
  name: v.string(),
  layout: v.unknown(),
  client_id: v.optional(v.nullable(v.string())),
});
export type AccountDesign = v.InferOutput<typeof ACCOUNT_DESIGN>;

export interface DesignSave {
  id?: number;
  name: string;
  layout: unknown;
  client_id?: string;
}

export function designLimitText(limit: number): string {
  return `Your account holds ${limit} designs and they're all in use. Delete one to make room.`;
}

/** The text of a failed design call: the full-account wording, the details, the error or the status. */
export function designErrorText(e: unknown): string {
  if (!(e instanceof ApiError)) return e instanceof Error ? e.message : String(e);
  const body = e.body && typeof e.body === 'object' ? (e.body as Record<string, unknown>) : {};
  if (body.error === 'design_limit') {
    const limit =
      typeof body.limit === 'number' && body.limit > 0 ? body.limit : DEFAULT_DESIGN_LIMIT;
    return designLimitText(limit);
  }
  if (Array.isArray(body.details) && body.details.length > 0)
    return body.details.map(String).join(', ');
  if (typeof body.error === 'string' && body.error !== '') return body.error;
  return e.message;
}

async function designCall<T>(run: () => Promise<T>): Promise<T> {
  try {
    return await run();
  } catch (e) {
    throw new Error(designErrorText(e), { cause: e });
  }
}

function countItems(layout: unknown): number {
  const items =
    layout && typeof layout === 'object' ? (layout as { items?: unknown }).items : undefined;
  return Array.isArray(items) ? items.length : 0;
}

function acresOf(layout: unknown): number | null {
  const acres =
    layout && typeof layout === 'object' ? (layout as { acres?: unknown }).acres : undefined;
  return typeof acres === 'number' ? acres : null;
}

// ---- the preview's stand-in
interface StoredDesign {
  id: number;
  name: string;
  layout: unknown;
  client_id: string | null;
  updated_at: string;
}

function readPreview(): StoredDesign[] {
  try {
    const v = JSON.parse(pageStorage()?.getItem(PREVIEW_DESIGNS_KEY) ?? '[]') as unknown;
    return Array.isArray(v) ? (v as StoredDesign[]) : [];
  } catch {
    return [];
  }
}

function writePreview(list: StoredDesign[]): void {
  try {
    pageStorage()?.setItem(PREVIEW_DESIGNS_KEY, JSON.stringify(list));
  } catch {
    // a full or blocked store: the preview keeps what it had
  }
}

function listing(d: StoredDesign): DesignListing {
  return {
    id: d.id,
    name: d.name,
    item_count: countItems(d.layout),
    acres: acresOf(d.layout),
    updated_at: d.updated_at,
  };
}

export const previewDesigns = {
  list(): Promise<DesignList> {
    return Promise.resolve({ designs: readPreview().map(listing), limit: DEFAULT_DESIGN_LIMIT });
  },
  get(id: number): Promise<AccountDesign> {
    const d = readPreview().find((x) => x.id === id);
    if (!d) return Promise.reject(new Error(DESIGN_GONE_TEXT));
    return Promise.resolve({ id: d.id, name: d.name, layout: d.layout, client_id: d.client_id });
  },
  save(save: DesignSave, now = Date.now()): Promise<AccountDesign> {
    const list = readPreview();
    const at = new Date(now).toISOString();
    if (save.id !== undefined) {
      const d = list.find((x) => x.id === save.id);
      if (!d) return Promise.reject(new Error(DESIGN_GONE_TEXT));
      Object.assign(d, { name: save.name, layout: save.layout, updated_at: at });
      writePreview(list);
      return Promise.resolve({ id: d.id, name: d.name, layout: d.layout, client_id: d.client_id });
    }
    if (list.length >= DEFAULT_DESIGN_LIMIT)
      return Promise.reject(new Error(designLimitText(DEFAULT_DESIGN_LIMIT)));
    const id = list.reduce((m, x) => Math.max(m, x.id), 0) + 1;
    const d: StoredDesign = {
      id,
      name: save.name,
      layout: save.layout,
      client_id: save.client_id ?? null,
      updated_at: at,
    };
    list.push(d);
    writePreview(list);
    return Promise.resolve({ id, name: d.name, layout: d.layout, client_id: d.client_id });
  },
  remove(id: number): Promise<void> {
    writePreview(readPreview().filter((x) => x.id !== id));
    return Promise.resolve();
  },
};

// ---- the calls
export interface DesignCalls {
  list(): Promise<DesignList>;
  get(id: number): Promise<AccountDesign>;
  save(save: DesignSave): Promise<AccountDesign>;
  remove(id: number): Promise<void>;
}

const designPath = (id: number): string => `/designs/${encodeURIComponent(String(id))}`;

/** The service's design calls over a request function. */
export function serviceDesigns(request: ApiRequest): DesignCalls {
  return {
    list: () => designCall(() => request('GET', '/designs', undefined, DESIGN_LIST_REPLY)),
    get: (id) => designCall(() => request('GET', designPath(id), undefined, ACCOUNT_DESIGN)),
    save: (save) =>
      designCall(() =>
        save.id !== undefined
          ? request(
              'PATCH',
              designPath(save.id),
              { name: save.name, layout: save.layout },
              ACCOUNT_DESIGN,
            )
          : request(
              'POST',
              '/designs',
              { name: save.name, layout: save.layout, client_id: save.client_id },
              ACCOUNT_DESIGN,
            ),
      ),
    remove: (id) =>
      designCall(async () => {
        await request('DELETE', designPath(id));
      }),
  };
}

const service = serviceDesigns(apiRequest);

export function listDesigns(): Promise<DesignList> {
  return withSampleFallback(
    () => service.list(),
    () => previewDesigns.list(),
  );
}

export function getDesign(id: number): Promise<AccountDesign> {
  return withSampleFallback(
    () => service.get(id),
    () => previewDesigns.get(id),
  );
}

export function saveDesign(save: DesignSave): Promise<AccountDesign> {
  return withSampleFallback(
    () => service.save(save),
    () => previewDesigns.save(save),
  );
}

export function deleteDesign(id: number): Promise<void> {
  return withSampleFallback(
    () => service.remove(id),
    () => previewDesigns.remove(id),
  );
}

/** Posts a profile banner picture with its title and summary; rejects with the service's text. */
export async function postProfileBanner(
  image: Blob,
  title: string,
  summary: string,
  request: ApiRequest = apiRequest,
): Promise<void> {
  const form = new FormData();
  form.append('image', image, 'banner.jpg');
  form.append('title', title);
  form.append('summary', summary);
  await request('POST', '/connect/me/banner', form);
}
