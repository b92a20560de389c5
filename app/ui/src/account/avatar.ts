// The round avatar badge of the top bar (30 px) and the account page (76 px).
import { el } from '../lib/dom';

export interface AvatarSource {
  name?: string | null;
  avatar_emoji?: string | null;
}

const EMOJI_SHARE = 0.56;
const LETTER_SHARE = 0.4;

/** The emoji when there is one, else the first letter of the trimmed name (or of `fallback`). */
export function avatarBadge(
  source: AvatarSource | null,
  size: number,
  fallback = '?',
): HTMLElement {
  const emoji = source?.avatar_emoji?.trim();
  const letter = Array.from((source?.name ?? '').trim() || fallback)[0]?.toUpperCase() ?? '?';
  const share = emoji ? EMOJI_SHARE : LETTER_SHARE;
  return el(
    'span',
    {
      class: emoji ? 'avatar avatar-emoji' : 'avatar avatar-letter',
      'aria-hidden': 'true',
      style: { width: `${size}px`, height: `${size}px`, fontSize: `${Math.round(size * share)}px` },
    },
    emoji || letter,
  );
}
