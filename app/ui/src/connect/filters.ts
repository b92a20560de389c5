// What a member may not type where others read it: web addresses in notes and about lines,
// contact details in market items. Pure; the service applies the same rules again, these only
// spare a round trip and say why before anything is sent.

const SCHEME = /[a-z][a-z0-9+.-]*:\/\//i;
const WWW = /(?:^|[^a-z0-9])www\./i;
const NOTE_DOMAIN =
  /[a-z0-9-]\.(?:com|net|org|io|co|info|biz|me|ly|app|xyz|shop|link)(?![a-z0-9-])/i;
const ITEM_DOMAIN = /[a-z0-9-]\.(?:com|net|org|io|co)(?![a-z0-9-])/i;
const EMAIL = /@[a-z0-9-]+(?:\.[a-z0-9-]+)*\.[a-z]{2,}/i;
// Ten digits grouped 3-3-4, the groups joined by nothing, blanks, dots or dashes.
const PHONE = /(?<!\d)\d{3}[\s.-]*\d{3}[\s.-]*\d{4}(?!\d)/;

/** True when a request note or an about line holds a web address. */
export function hasWebAddress(text: string): boolean {
  return SCHEME.test(text) || WWW.test(text) || NOTE_DOMAIN.test(text);
}

/** True when a market item's label or note holds a link, an email address or a phone number. */
export function hasContactDetails(text: string): boolean {
  return (
    SCHEME.test(text) ||
    WWW.test(text) ||
    EMAIL.test(text) ||
    ITEM_DOMAIN.test(text) ||
    PHONE.test(text)
  );
}
