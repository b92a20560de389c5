// The card's footer: the shopping list and the feedback link.
import { html } from '../../panels/html';

export const FOOTER = html`<div class="dp-foot"><button type="button" data-a="shopping">Shopping list</button><button type="button" class="dp-link" data-a="feedback">Something look wrong? Tell us</button></div>`;
