// Window shortcuts: Cmd/Ctrl+K opens search, Cmd/Ctrl+1–9 go to the visible rail items.
import type { RailItem } from './rail';

/** How a shortcut reads on screen and aloud: ⌘ on a Mac, Ctrl everywhere else. */
export interface ShortcutText {
  shown: string;
  spoken: string;
  /** The value of aria-keyshortcuts. */
  keys: string;
}

/** True on a Mac, where shortcuts are shown with ⌘; the WebKit window and browsers both say so. */
export function isMacPlatform(nav: Pick<Navigator, 'platform' | 'userAgent'> = navigator): boolean {
  return /Mac/.test(nav.platform || nav.userAgent);
}

export function shortcutText(key: string, mac: boolean): ShortcutText {
  return mac
    ? { shown: `⌘${key}`, spoken: `Command ${key}`, keys: `Meta+${key}` }
    : { shown: `Ctrl ${key}`, spoken: `Control ${key}`, keys: `Control+${key}` };
}

export interface ShortcutOptions {
  items: RailItem[];
  openPalette: () => void;
  go: (path: string) => void;
}

export function shortcutHandler(opts: ShortcutOptions): (e: KeyboardEvent) => void {
  return (e: KeyboardEvent) => {
    if (!(e.metaKey || e.ctrlKey) || e.altKey) return;
    if (e.key === 'k' || e.key === 'K') {
      e.preventDefault();
      opts.openPalette();
      return;
    }
    if (/^[1-9]$/.test(e.key)) {
      const item = opts.items[Number(e.key) - 1];
      if (!item) return;
      e.preventDefault();
      opts.go(item.path);
    }
  };
}
