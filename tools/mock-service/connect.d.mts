// The parts of the loopback Connect the page's tests read beside the page's own rules.
export function hasWebAddress(text: string): boolean;
export function hasContactDetails(text: string): boolean;
export function connectCatalog(avatars: { key: string; emoji: string }[]): unknown;
export function band(miles: number): string;
