// Text onto the clipboard: the Clipboard API, else the document's copy command from a selected,
// invisible text area (the only way left when the API is missing or refuses).

export interface ClipboardEnv {
  clipboard?: { writeText(text: string): Promise<void> } | null;
  doc: Document;
}

/** The page's own clipboard and document. */
export function pageClipboard(): ClipboardEnv {
  return {
    clipboard: typeof navigator === 'undefined' ? null : navigator.clipboard,
    doc: document,
  };
}

/** Copies through the document's copy command from an invisible text area; removes it either way. */
function copyByCommand(text: string, doc: Document): boolean {
  const area = doc.createElement('textarea');
  area.value = text;
  area.setAttribute('readonly', '');
  area.style.cssText =
    'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;pointer-events:none';
  doc.body.appendChild(area);
  try {
    area.select();
    return doc.execCommand('copy');
  } catch {
    return false;
  } finally {
    area.remove();
  }
}

/** True when the text reached the clipboard by either way. */
export async function copyText(
  text: string,
  env: ClipboardEnv = pageClipboard(),
): Promise<boolean> {
  try {
    if (!env.clipboard) throw new Error('no clipboard');
    await env.clipboard.writeText(text);
    return true;
  } catch {
    return copyByCommand(text, env.doc);
  }
}
