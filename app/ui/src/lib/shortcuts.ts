// How a keyboard shortcut is written on screen and read aloud: ⌘ on a Mac, Ctrl elsewhere.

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
