// The exported plan's file names: "Tarnwick-" and a slug of the plan's title.
import { DEFAULT_PLAN_TITLE } from '../vocab';
const FILE_PREFIX = 'Tarnwick-';

function slugOf(text: string): string {
  return text.replace(/[^A-Za-z0-9_]+/g, '-').replace(/^-+|-+$/g, '');
}

/**
 * The title's slug: runs of anything but ASCII letters, digits and "_" become "-", with no "-" at
 * either end. An empty title, and one with no ASCII letter or digit at all, take the default
 * title's slug, so that a file never comes out as "Tarnwick-.pdf".
 */
export function exportSlug(title: string): string {
  const trimmed = title.trim();
  return slugOf(trimmed) || slugOf(DEFAULT_PLAN_TITLE);
}

export function exportFileName(title: string, extension: 'pdf' | 'json' = 'pdf'): string {
  return `${FILE_PREFIX}${exportSlug(title)}.${extension}`;
}

/** The last part of a path, on either kind of separator. */
export function baseName(path: string): string {
  const parts = path.split(/[\\/]/);
  return parts[parts.length - 1] || path;
}
