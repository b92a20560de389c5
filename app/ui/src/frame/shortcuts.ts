// Window shortcuts: Cmd/Ctrl+K opens search, Cmd/Ctrl+1–9 go to the visible rail items.
import type { RailItem } from './rail';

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
