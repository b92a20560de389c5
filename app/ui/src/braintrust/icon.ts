// The Brain Trust's mark: one thinker above three, joined. The rail and the "Not mapped yet"
// panel draw it.

export const brainTrustIcon =
  '<svg class="ico" width="20" height="20" viewBox="0 0 24 24" fill="none" stroke="currentColor" ' +
  'stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true" focusable="false">' +
  '<path d="M12 7v9M12 11c-4 0-7 2-7 5M12 11c4 0 7 2 7 5"/>' +
  '<circle cx="12" cy="5" r="2"/><circle cx="5" cy="18" r="2"/><circle cx="12" cy="18" r="2"/>' +
  '<circle cx="19" cy="18" r="2"/></svg>';
